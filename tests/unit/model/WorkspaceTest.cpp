#include "app/model/Workspace.h"
#include "app/model/PanelGrid.h"

#include "icons/Collection.h"

#include "support/TestFiles.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<IconId>;

IconGraphic anIcon()
{
    IconGraphic icon;
    icon.LoadRecord(fixtures::SolidRecord(qRgb(200, 30, 30), true));
    return icon;
}

PanelKind panelOf(QChar letter)
{
    return letter == QLatin1Char('E') ? PanelKind::Extracted : PanelKind::Library;
}

Ids numbers(const QString &list)
{
    Ids ids;
    for (const QString &n : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.push_back(IconId(n.toULongLong()));
    return ids;
}

// Runs one step of a sequence on `work`:
//   E+3 / L+3   three icons read into the panel after what it holds (Add icons,
//               Add collection)
//   E=3 / L=3   the same into the emptied panel (New collection, Open
//               collection; the library's counts as saved after it)
//   m1,2        move icons 1 and 2 to the library
//   r3          remove icon 3 (from whichever panel holds it)
//   cE / cL     clear the panel
//   u / R       undo / redo
//   s           the library is saved
void step(Workspace &work, const QString &step)
{
    const QChar op = step[0];
    if (step.size() >= 3 && (step[1] == QLatin1Char('+') || step[1] == QLatin1Char('='))) {
        const PanelKind kind = panelOf(op);
        const bool afresh = step[1] == QLatin1Char('=');
        work.BeginChange(QStringLiteral("read"));
        if (afresh)
            work.Clear(kind);
        for (int i = 0; i < step.mid(2).toInt(); ++i)
            work.Place(kind, anIcon());
        work.ShowCount(kind);
        if (afresh && kind == PanelKind::Library)
            work.SetCollectionName(QStringLiteral("c.ics"));
        work.EndChange();
        if (afresh && kind == PanelKind::Library)
            work.MarkLibrarySaved();
    } else if (op == QLatin1Char('m')) {
        work.MoveToLibrary(numbers(step.mid(1)));
    } else if (op == QLatin1Char('r')) {
        work.Remove(numbers(step.mid(1)));
    } else if (op == QLatin1Char('c')) {
        work.Clear(panelOf(step[1]));
    } else if (op == QLatin1Char('u')) {
        work.History().undo();
    } else if (op == QLatin1Char('R')) {
        work.History().redo();
    } else if (op == QLatin1Char('s')) {
        work.MarkLibrarySaved();
    } else {
        ADD_FAILURE() << "unknown step " << step.toStdString();
    }
}

// A panel as the user sees it: each cell handed out since it was cleared,
// as the number of its icon, "x" for a removed icon (its cell kept) and "_"
// for the gap a moved icon left; then the caption.
QString render(const Workspace &work, PanelKind kind)
{
    const PanelModel &panel = work.Panel(kind);
    QStringList cells;
    for (int cell = 0; cell < panel.CellCount(); ++cell) {
        const IconId shown = panel.ShownIconInCell(cell);
        if (shown != NoIcon) {
            cells << QString::number(shown);
            continue;
        }
        const QPoint at = CellPosition(cell, panel.Columns());
        bool hidden = false;
        for (IconId id : panel.Icons())
            hidden = hidden || (panel.IsHidden(id) && panel.CellOf(id) == at);
        cells << (hidden ? QStringLiteral("x") : QStringLiteral("_"));
    }
    return cells.join(QLatin1Char(' ')) + QStringLiteral(" | ") + panel.Caption();
}

struct Sequence {
    const char *steps;
    const char *extracted;
    const char *library;
    bool libraryChanged;
};

const Sequence Sequences[] = {
    {"E+3", "1 2 3 | Extracted : 3 Icons", " | Library :", false},
    {"E+3 m1,3", "_ 2 _ | Extracted : 3 Icons", "1 3 | Library : 2 Icons", true},
    // Moved in the panel's order, whatever order they were named in.
    {"E+3 m3,1", "_ 2 _ | Extracted : 3 Icons", "1 3 | Library : 2 Icons", true},
    {"E+3 m1,3 u", "1 2 3 | Extracted : 3 Icons", " | Library :", false},
    {"E+3 m1,3 u R", "_ 2 _ | Extracted : 3 Icons", "1 3 | Library : 2 Icons", true},
    {"E+3 m1 m2 u", "_ 2 3 | Extracted : 3 Icons", "1 | Library : 1 Icons", true},
    {"E+3 r2", "1 x 3 | Extracted : 3 Icons", " | Library :", false},
    {"E+3 r2 u", "1 2 3 | Extracted : 3 Icons", " | Library :", false},
    {"E+3 r1,2 u R", "x x 3 | Extracted : 3 Icons", " | Library :", false},
    // Clearing and the steps before it come back in their cells, gaps included.
    {"E+3 m2 r3 cE", " | Extracted :", "2 | Library : 1 Icons", true},
    {"E+3 m2 r3 cE u", "1 _ x | Extracted : 3 Icons", "2 | Library : 1 Icons", true},
    {"E+3 m2 r3 cE u u", "1 _ 3 | Extracted : 3 Icons", "2 | Library : 1 Icons", true},
    {"E+3 m2 r3 cE u u u u", " | Extracted :", " | Library :", false},
    {"E+3 m2 r3 cE u u u u R R R R", " | Extracted :", "2 | Library : 1 Icons", true},
    // A new collection empties the panel first; undone, the old icons return.
    {"E+2 E=1", "3 | Extracted : 1 Icons", " | Library :", false},
    {"E+2 r1 E=1 u", "x 2 | Extracted : 2 Icons", " | Library :", false},
    // Opening a collection: the library as opened is saved; adding changes it.
    {"E+2 m1 L=2", "_ 2 | Extracted : 2 Icons", "3 4 | Library : 2 Icons", false},
    {"E+2 m1 L=2 L+1", "_ 2 | Extracted : 2 Icons", "3 4 5 | Library : 3 Icons", true},
    {"E+2 m1 L=2 u", "_ 2 | Extracted : 2 Icons", "1 | Library : 1 Icons", true},
    {"E+2 m1 L=2 r3", "_ 2 | Extracted : 2 Icons", "x 4 | Library : 2 Icons", true},
    {"E+2 m1 L=2 r3 u", "_ 2 | Extracted : 2 Icons", "3 4 | Library : 2 Icons", false},
    {"E+2 m1 L=2 cL u", "_ 2 | Extracted : 2 Icons", "3 4 | Library : 2 Icons", false},
    // Saved, then changed and changed back by undo.
    {"E+2 m1 s m2", "_ _ | Extracted : 2 Icons", "1 2 | Library : 2 Icons", true},
    {"E+2 m1 s m2 u", "_ 2 | Extracted : 2 Icons", "1 | Library : 1 Icons", false},
    // A step undone and replaced by another cannot come back.
    {"E+3 r1 u m2 R", "1 _ 3 | Extracted : 3 Icons", "2 | Library : 1 Icons", true},
    // Commands with nothing to act on record nothing.
    {"cE r9 m9 u", " | Extracted :", " | Library :", false},
    {"E+1 cL m7 u", " | Extracted :", " | Library :", false},
};

} // namespace

TEST(Workspace, CommandSequencesWithUndoAndRedoGiveThePanelsExpected)
{
    for (const Sequence &sequence : Sequences) {
        SCOPED_TRACE(sequence.steps);
        Workspace work;
        for (const QString &s : QString::fromLatin1(sequence.steps).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            step(work, s);
        EXPECT_EQ(render(work, PanelKind::Extracted).toStdString(), sequence.extracted);
        EXPECT_EQ(render(work, PanelKind::Library).toStdString(), sequence.library);
        EXPECT_EQ(work.LibraryChanged(), sequence.libraryChanged);
    }
}

TEST(Workspace, IconsGoFromTheStoreOnlyWhenNoStepCanBringThemBack)
{
    Workspace work;
    std::vector<Ids> released;
    QObject::connect(&work, &Workspace::IconsReleased, [&](const Ids &icons) { released.push_back(icons); });
    step(work, QStringLiteral("E+3"));
    step(work, QStringLiteral("cE"));
    // Cleared, but the clearing can be undone: the icons are still there.
    EXPECT_EQ(work.Icons().Count(), 3u);
    step(work, QStringLiteral("u"));
    EXPECT_TRUE(work.Icons().Holds(2));

    // A new step replaces the undone ones: nothing can clear them again, and
    // the reading that was undone cannot bring its icons back.
    step(work, QStringLiteral("E+1"));
    step(work, QStringLiteral("u"));
    step(work, QStringLiteral("r1"));
    EXPECT_EQ(work.Icons().Count(), 3u);
    EXPECT_FALSE(work.Icons().Holds(4));
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], Ids({4}));

    // The oldest steps fall off the history, and with them what they dropped.
    step(work, QStringLiteral("cE"));
    for (int i = 0; i < work.History().undoLimit(); ++i)
        step(work, QStringLiteral("L+1"));
    EXPECT_FALSE(work.Icons().Holds(1));
    EXPECT_EQ(work.Icons().Count(), std::size_t(work.History().undoLimit()));

    // Short of memory, the history goes with what only it kept, also in the
    // middle of a change; what the panels hold stays.
    step(work, QStringLiteral("cL"));
    work.BeginChange(QStringLiteral("read"));
    work.Place(PanelKind::Extracted, anIcon());
    work.DropHistory();
    EXPECT_EQ(work.Icons().Count(), 1u);
    work.EndChange();
    EXPECT_FALSE(work.History().canUndo());
}

// Icons of identical records share one graphic through the store's pool;
// each is still removed, moved and brought back on its own, and the library
// saves as it was after undoing.
TEST(Workspace, IconsOfIdenticalRecordsChangeEachOnItsOwn)
{
    Workspace work;
    const QByteArray same = fixtures::SolidRecord(qRgb(200, 30, 30), true);
    const QByteArray other = fixtures::SolidRecord(qRgb(30, 30, 200));
    const QList<QByteArray> records{same, other, same, same};
    work.BeginChange(QStringLiteral("read"));
    for (const QByteArray &record : records)
        work.Place(PanelKind::Library, work.Icons().Records()->Load(record));
    work.ShowCount(PanelKind::Library);
    work.EndChange();
    EXPECT_EQ(work.Icons().Records()->Size(), 2u);
    const auto saved = [&] {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        std::vector<IconGraphic> icons;
        for (IconId id : work.Panel(PanelKind::Library).VisibleIcons())
            icons.push_back(work.Icons().Icon(id));
        WriteCollection(device, icons);
        return device.data();
    };
    const QByteArray whole = fixtures::CollectionFile(records);
    EXPECT_EQ(saved(), whole);

    work.Remove({3});
    EXPECT_EQ(saved(), fixtures::CollectionFile({same, other, same}));
    EXPECT_TRUE(work.Panel(PanelKind::Library).IsShown(1));
    EXPECT_TRUE(work.Panel(PanelKind::Library).IsShown(4));
    work.History().undo();
    EXPECT_EQ(saved(), whole);
    work.Clear(PanelKind::Library);
    work.History().undo();
    EXPECT_EQ(saved(), whole);
}

TEST(Workspace, SignalsSayWhatChanged)
{
    Workspace work;
    std::vector<PanelKind> panels, selection, colour;
    std::vector<bool> library;
    std::vector<QString> name;
    QObject::connect(&work, &Workspace::PanelChanged, [&](PanelKind kind) { panels.push_back(kind); });
    QObject::connect(&work, &Workspace::SelectionChanged, [&](PanelKind kind) { selection.push_back(kind); });
    QObject::connect(&work, &Workspace::BackgroundChanged, [&](PanelKind kind, const QColor &) { colour.push_back(kind); });
    QObject::connect(&work, &Workspace::LibraryChangedChanged, [&](bool changed) { library.push_back(changed); });
    QObject::connect(&work, &Workspace::CollectionNameChanged, [&](const QString &n) { name.push_back(n); });

    step(work, QStringLiteral("E+3"));
    work.Select(PanelKind::Extracted, {3, 1, 9});
    EXPECT_EQ(work.Selection(PanelKind::Extracted), Ids({1, 3}));
    EXPECT_EQ(selection.size(), 1u);
    panels.clear();
    work.MoveToLibrary(work.Selection(PanelKind::Extracted));
    EXPECT_EQ(panels, std::vector<PanelKind>({PanelKind::Extracted, PanelKind::Library}));
    // The moved icons are no longer selected where they were.
    EXPECT_TRUE(work.Selection(PanelKind::Extracted).empty());
    ASSERT_EQ(library.size(), 1u);
    EXPECT_TRUE(library[0]);

    step(work, QStringLiteral("L=1"));
    EXPECT_EQ(work.CollectionName(), QStringLiteral("c.ics"));
    EXPECT_EQ(name.size(), 1u);
    step(work, QStringLiteral("u"));
    EXPECT_EQ(work.CollectionName(), QString());
    EXPECT_EQ(name.size(), 2u);

    work.SetBackground(PanelKind::Library, Qt::green);
    EXPECT_EQ(work.Background(PanelKind::Library), QColor(Qt::green));
    EXPECT_EQ(work.Background(PanelKind::Extracted), DesktopColor());
    EXPECT_EQ(colour, std::vector<PanelKind>({PanelKind::Library}));
}

namespace {

IconSource fileSource(const QString &path, int index, const QString &resource)
{
    IconSource source;
    source.path = path;
    source.index = index;
    source.resource = resource;
    return source;
}

IconSource recordSource(const QString &collection, int record)
{
    IconSource source;
    source.collection = collection;
    source.record = record;
    return source;
}

// Icons 1 to 5 on the extracted panel, from two files and a collection.
void placeFindable(Workspace &work)
{
    work.BeginChange(QStringLiteral("read"));
    work.Place(PanelKind::Extracted, anIcon(), fileSource(QStringLiteral("/usr/lib/shell32.dll"), 0, QStringLiteral("#1")));
    work.Place(PanelKind::Extracted, anIcon(), fileSource(QStringLiteral("/usr/lib/shell32.dll"), 1, QStringLiteral("#24")));
    work.Place(PanelKind::Extracted, anIcon(), fileSource(QStringLiteral("/opt/user32.dll"), 0, QStringLiteral("AppIcon")));
    work.Place(PanelKind::Extracted, anIcon(), recordSource(QStringLiteral("/home/me/Mine.ics"), 0));
    work.Place(PanelKind::Extracted, anIcon(), IconSource());
    work.ShowCount(PanelKind::Extracted);
    work.EndChange();
}

} // namespace

TEST(WorkspaceFind, KeepsIconsWhoseFileOrResourceHoldsTheText)
{
    const struct {
        const char *text;
        Ids shown;
    } cases[] = {
        {"shell", {1, 2}},
        {"SHELL32.DLL", {1, 2}},
        {"appicon", {3}},   // a resource's name, in any case
        {"24", {2}},        // a resource's number
        {"#1", {1}},
        {"mine", {4}},      // a collection's name
        {"lib", {}},        // folders are not searched
        {"", {1, 2, 3, 4, 5}},
    };
    for (const auto &c : cases) {
        Workspace work;
        placeFindable(work);
        work.SetFilter(PanelKind::Extracted, QString::fromUtf8(c.text));
        const PanelModel &panel = work.Panel(PanelKind::Extracted);
        EXPECT_EQ(panel.ShownIcons(), c.shown) << c.text;
        // Left out of view, not removed: a saved collection still holds all.
        EXPECT_EQ(panel.VisibleIcons(), (Ids{1, 2, 3, 4, 5})) << c.text;
        int cellsShown = 0;
        for (int cell = 0; cell < panel.CellCount(); ++cell)
            cellsShown += panel.ShownIconInCell(cell) != NoIcon;
        EXPECT_EQ(cellsShown, int(c.shown.size())) << c.text;
        // The icons found stand together from the first cell on, in order.
        EXPECT_EQ(panel.CellCount(), int(c.shown.size())) << c.text;
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(panel.CellOf(c.shown[i]), CellPosition(int(i), panel.Columns())) << c.text;
    }
}

TEST(WorkspaceFind, FoundIconsCloseUpAndReturnToTheirCellsAfterwards)
{
    Workspace work;
    placeFindable(work);
    work.SetColumns(PanelKind::Extracted, 2);
    const PanelModel &panel = work.Panel(PanelKind::Extracted);
    work.SetFilter(PanelKind::Extracted, QStringLiteral("32"));
    EXPECT_EQ(panel.ShownIcons(), (Ids{1, 2, 3}));
    EXPECT_EQ(panel.CellOf(3), CellPosition(2, 2));
    EXPECT_EQ(panel.CellOf(4), std::nullopt);
    EXPECT_EQ(panel.Step(1, CursorMove::Down, 1), 3);
    EXPECT_EQ(panel.ScrollRange(), PanelScrollRange(3, 32, 2));
    // A removed icon leaves its gap, as it does without a find.
    work.Remove({2});
    EXPECT_EQ(panel.ShownIconInCell(1), NoIcon);
    EXPECT_EQ(panel.ShownIconInCell(2), 3);
    work.SetFilter(PanelKind::Extracted, QString());
    EXPECT_EQ(panel.CellOf(3), CellPosition(2, 2));
    EXPECT_EQ(panel.CellOf(5), CellPosition(4, 2));
    EXPECT_EQ(panel.CellCount(), 5);
    EXPECT_EQ(panel.ScrollRange(), PanelScrollRange(5, 32, 2));
}

TEST(WorkspaceFind, CaptionCursorSelectionAndHistoryFollowTheFind)
{
    Workspace work;
    placeFindable(work);
    const PanelModel &panel = work.Panel(PanelKind::Extracted);
    work.Select(PanelKind::Extracted, {1, 3, 4});
    work.SetFilter(PanelKind::Extracted, QStringLiteral("dll"));
    EXPECT_EQ(panel.Caption(), QStringLiteral("Extracted : 3 of 5 shown"));
    // What is out of view is out of the selection, so no command reaches it.
    EXPECT_EQ(work.Selection(PanelKind::Extracted), (Ids{1, 3}));
    EXPECT_EQ(work.Remove({4, 5}), 0);
    EXPECT_EQ(work.MoveToLibrary({4}), 0);
    // The cursor passes over what the find leaves out.
    EXPECT_EQ(panel.Step(3, CursorMove::Right, 1), 3);
    EXPECT_EQ(panel.Step(1, CursorMove::Last, 1), 3);

    // Removing counts down the icons found among; undoing keeps the find.
    work.Remove({2});
    EXPECT_EQ(panel.Caption(), QStringLiteral("Extracted : 2 of 4 shown"));
    work.History().undo();
    EXPECT_EQ(panel.ShownIcons(), (Ids{1, 2, 3}));
    work.History().undo(); // before the icons were read
    work.History().redo();
    EXPECT_EQ(panel.ShownIcons(), (Ids{1, 2, 3}));

    // Icons coming while the find is on are found or not as they come;
    // moved to a library with a find of its own, likewise.
    work.BeginChange(QStringLiteral("read"));
    const IconId found = work.Place(PanelKind::Extracted, anIcon(), fileSource(QStringLiteral("/x/a.dll"), 0, {}));
    const IconId other = work.Place(PanelKind::Extracted, anIcon(), fileSource(QStringLiteral("/x/a.exe"), 0, {}));
    work.ShowCount(PanelKind::Extracted);
    work.EndChange();
    EXPECT_TRUE(panel.IsShown(found));
    EXPECT_FALSE(panel.IsShown(other));
    work.SetFilter(PanelKind::Library, QStringLiteral("user"));
    work.MoveToLibrary({1, 3});
    EXPECT_EQ(work.Panel(PanelKind::Library).ShownIcons(), (Ids{3}));
    EXPECT_EQ(work.Panel(PanelKind::Library).VisibleIcons(), (Ids{1, 3}));

    // Ended, every icon shows again and the caption counts as before.
    work.SetFilter(PanelKind::Extracted, QString());
    EXPECT_EQ(panel.ShownIcons(), (Ids{2, 4, 5, found, other}));
    EXPECT_EQ(panel.Caption(), QStringLiteral("Extracted : 7 Icons"));
}

namespace {

// Presses on the icons of the extracted panel, which holds icons 1 to 7 with
// icon 4 removed (its cell a gap):
//   p3 a plain press on icon 3, c3 with Ctrl, s3 with Shift,
//   k3 a click let go where it was pressed,
//   K3 / S3 the keys' cursor moved onto icon 3 (S: with Shift).
struct Pressing {
    const char *steps;
    const char *selected;
    IconId pressed;
    const char *actedOn;
};

const Pressing Pressings[] = {
    {"p3", "3", 3, "3"},
    {"p2 c5", "2,5", 5, "2,5"},
    // Ctrl takes an icon off again; the commands then act on it alone.
    {"p2 c5 c2", "5", 2, "2"},
    // Shift selects the range from the icon last clicked, over the gap, in
    // either direction.
    {"p2 s6", "2,3,5,6", 6, "2,3,5,6"},
    {"p6 s2", "2,3,5,6", 2, "2,3,5,6"},
    {"p2 c6 s7", "6,7", 7, "6,7"},
    // A press on a selected icon keeps the selection, to drag or offer all of
    // it; let go without a drag, the icon alone is selected.
    {"p2 c5 p5", "2,5", 5, "2,5"},
    {"p2 c5 p5 k5", "5", 5, "5"},
    // Shift with nothing clicked before selects the icon alone.
    {"s3", "3", 3, "3"},
    // A removed icon is not pressed.
    {"p2 p4", "2", 2, "2"},
    {"K2 S5", "2,3,5", 5, "2,3,5"},
    {"K2 S5 K7", "7", 7, "7"},
    {"p6 S2", "2,3,5,6", 2, "2,3,5,6"},
};

} // namespace

TEST(Workspace, PressesClicksAndTheKeysSelect)
{
    for (const Pressing &pressing : Pressings) {
        SCOPED_TRACE(pressing.steps);
        Workspace work;
        step(work, QStringLiteral("E+7"));
        step(work, QStringLiteral("r4"));
        for (const QString &s : QString::fromLatin1(pressing.steps).split(QLatin1Char(' '))) {
            const IconId icon = s.mid(1).toULongLong();
            const char op = s[0].toLatin1();
            if (op == 'p' || op == 'c' || op == 's')
                work.Press(PanelKind::Extracted, icon,
                           op == 'c' ? Qt::ControlModifier : op == 's' ? Qt::ShiftModifier : Qt::NoModifier);
            else if (op == 'k')
                work.Click(PanelKind::Extracted, icon);
            else
                work.MoveCursor(PanelKind::Extracted, icon, op == 'S');
        }
        EXPECT_EQ(work.Selection(PanelKind::Extracted), numbers(QString::fromLatin1(pressing.selected)));
        EXPECT_EQ(work.PressedIcon(), pressing.pressed);
        EXPECT_EQ(work.ActedOn(), numbers(QString::fromLatin1(pressing.actedOn)));
    }
}

// The panel pressed becomes the one the commands act on; each panel keeps
// its own selection and anchor; the pressed icon is forgotten once it has
// left the store.
TEST(Workspace, PressesMakeTheirPanelCurrent)
{
    Workspace work;
    EXPECT_EQ(work.CurrentPanel(), PanelKind::Extracted);
    step(work, QStringLiteral("E+3"));
    step(work, QStringLiteral("m1,2"));
    work.Press(PanelKind::Extracted, 3);
    work.Press(PanelKind::Library, 1);
    EXPECT_EQ(work.CurrentPanel(), PanelKind::Library);
    work.Press(PanelKind::Library, 2, Qt::ShiftModifier);
    EXPECT_EQ(work.Selection(PanelKind::Library), Ids({1, 2}));
    EXPECT_EQ(work.Selection(PanelKind::Extracted), Ids({3}));
    EXPECT_EQ(work.ActedOn(), Ids({1, 2}));

    // A press on an icon the panel does not hold still makes it current.
    work.Press(PanelKind::Extracted, 1);
    EXPECT_EQ(work.CurrentPanel(), PanelKind::Extracted);
    EXPECT_EQ(work.PressedIcon(), 2u);

    step(work, QStringLiteral("E+1"));
    work.Press(PanelKind::Extracted, 4);
    step(work, QStringLiteral("u"));
    EXPECT_EQ(work.PressedIcon(), 4u);
    // A new step: the reading undone cannot come back, nor its icon.
    step(work, QStringLiteral("r3"));
    EXPECT_EQ(work.PressedIcon(), NoIcon);
}

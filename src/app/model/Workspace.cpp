#include "app/model/Workspace.h"

#include "app/model/PanelGrid.h"
#include "icons/IconGraphic.h"

#include <QUndoCommand>

#include <algorithm>
#include <utility>

namespace {

// Steps kept for undoing; the icons the oldest can bring back go with it.
constexpr int HistoryLimit = 100;

// `icons` in the order of their cells on `panel`, without those it does not
// show.
std::vector<IconId> inPanelOrder(const PanelModel &panel, std::vector<IconId> icons)
{
    std::erase_if(icons, [&](IconId id) { return !panel.IsShown(id); });
    std::sort(icons.begin(), icons.end());
    icons.erase(std::unique(icons.begin(), icons.end()), icons.end());
    std::stable_sort(icons.begin(), icons.end(), [&](IconId a, IconId b) {
        const QPoint pa = *panel.CellOf(a), pb = *panel.CellOf(b);
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    return icons;
}

} // namespace

// One step of the history: the state of what it touched before and after.
class WorkspaceChange final : public QUndoCommand {
public:
    WorkspaceChange(Workspace &workspace, const QString &text, Workspace::State before, Workspace::State after)
        : QUndoCommand(text), m_workspace(workspace), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    ~WorkspaceChange() override
    {
        // Dropped while done, nothing can go back before it; dropped while
        // undone (a new step replaced it), nothing can bring it again.
        if (m_done)
            m_workspace.release(m_before, m_after);
        else
            m_workspace.release(m_after, m_before);
    }
    void undo() override
    {
        m_workspace.restore(m_before);
        m_done = false;
    }
    void redo() override
    {
        // Pushed once the change was made: the first redo finds it done.
        if (!m_done)
            m_workspace.restore(m_after);
        m_done = true;
    }

private:
    Workspace &m_workspace;
    Workspace::State m_before, m_after;
    bool m_done = true;
};

Workspace::Workspace(QObject *parent) : QObject(parent)
{
    m_history.setUndoLimit(HistoryLimit);
}

Workspace::~Workspace()
{
    m_closing = true;
    m_history.clear();
}

void Workspace::Select(PanelKind kind, const std::vector<IconId> &icons)
{
    std::vector<IconId> ordered = inPanelOrder(Panel(kind), icons);
    if (ordered == m_selection[index(kind)])
        return;
    m_selection[index(kind)] = std::move(ordered);
    emit SelectionChanged(kind);
}

void Workspace::SetCurrentPanel(PanelKind kind)
{
    m_current = kind;
}

void Workspace::Press(PanelKind kind, IconId icon, Qt::KeyboardModifiers modifiers)
{
    SetCurrentPanel(kind);
    if (!Panel(kind).IsShown(icon))
        return;
    IconId &anchor = m_anchor[index(kind)];
    std::vector<IconId> selection = Selection(kind);
    const bool selected = std::find(selection.begin(), selection.end(), icon) != selection.end();
    if (modifiers & Qt::ControlModifier) {
        if (selected)
            std::erase(selection, icon);
        else
            selection.push_back(icon);
        anchor = icon;
    } else if ((modifiers & Qt::ShiftModifier) && Panel(kind).Holds(anchor)) {
        selection = Range(kind, anchor, icon);
    } else if (!selected) {
        selection = {icon};
        anchor = icon;
    }
    m_pressed = icon;
    Select(kind, selection);
}

void Workspace::Click(PanelKind kind, IconId icon)
{
    if (!Panel(kind).IsShown(icon))
        return;
    m_anchor[index(kind)] = icon;
    Select(kind, {icon});
}

void Workspace::MoveCursor(PanelKind kind, IconId icon, bool extend)
{
    if (!Panel(kind).IsShown(icon))
        return;
    SetCurrentPanel(kind);
    m_pressed = icon;
    IconId &anchor = m_anchor[index(kind)];
    if (!extend || !Panel(kind).Holds(anchor))
        anchor = icon;
    Select(kind, Range(kind, anchor, icon));
}

std::vector<IconId> Workspace::Range(PanelKind kind, IconId from, IconId to) const
{
    const PanelModel &model = Panel(kind);
    const std::optional<QPoint> a = model.CellOf(from), b = model.CellOf(to);
    if (!a || !b)
        return {};
    qint64 first = CellAt(*a, model.Columns()), last = CellAt(*b, model.Columns());
    if (first > last)
        std::swap(first, last);
    std::vector<IconId> icons;
    for (qint64 cell = first; cell <= last; ++cell)
        if (const IconId shown = model.ShownIconInCell(int(cell)); shown != NoIcon)
            icons.push_back(shown);
    return icons;
}

void Workspace::SetPressedIcon(IconId icon)
{
    m_pressed = icon;
}

std::vector<IconId> Workspace::ActedOn() const
{
    for (const std::vector<IconId> &selection : m_selection)
        if (std::find(selection.begin(), selection.end(), m_pressed) != selection.end())
            return selection;
    return {m_pressed};
}

void Workspace::pruneSelection(PanelKind kind)
{
    Select(kind, m_selection[index(kind)]);
}

Workspace::State Workspace::capture(bool extracted, bool library) const
{
    State state;
    if (extracted)
        state.panels[0] = m_extracted;
    if (library)
        state.panels[1] = m_library;
    state.collectionName = m_collectionName;
    return state;
}

void Workspace::restore(const State &state)
{
    for (PanelKind kind : {PanelKind::Extracted, PanelKind::Library}) {
        const std::optional<PanelModel> &kept = state.panels[index(kind)];
        if (!kept)
            continue;
        PanelModel &panel = Panel(kind);
        const int columns = panel.Columns();
        panel = *kept;
        // The panel may have grown or shrunk since: the cells follow its width.
        panel.SetColumns(columns);
        // The find stays as the user set it, whatever the step restores.
        applyFilter(kind);
        changed(kind);
    }
    SetCollectionName(state.collectionName);
}

void Workspace::release(const State &from, const State &to)
{
    if (m_closing)
        return;
    std::vector<IconId> gone;
    for (int i = 0; i < 2; ++i) {
        if (!from.panels[i])
            continue;
        for (IconId id : from.panels[i]->Icons()) {
            const bool kept = (to.panels[i] && to.panels[i]->Holds(id)) || m_extracted.Holds(id) || m_library.Holds(id);
            if (!kept)
                gone.push_back(id);
        }
    }
    if (gone.empty())
        return;
    std::sort(gone.begin(), gone.end());
    m_icons.Remove(gone);
    if (std::binary_search(gone.begin(), gone.end(), m_pressed))
        m_pressed = NoIcon;
    emit IconsReleased(gone);
}

void Workspace::record(const QString &text, State before)
{
    // Within a change under way, a command is part of that change.
    if (m_pending)
        return;
    const bool extracted = before.panels[0].has_value(), library = before.panels[1].has_value();
    m_history.push(new WorkspaceChange(*this, text, std::move(before), capture(extracted, library)));
}

void Workspace::changed(PanelKind kind)
{
    pruneSelection(kind);
    emit PanelChanged(kind);
    if (kind == PanelKind::Library)
        noteLibraryChange();
}

void Workspace::noteLibraryChange()
{
    const bool now = LibraryChanged();
    if (now == m_libraryChanged)
        return;
    m_libraryChanged = now;
    emit LibraryChangedChanged(now);
}

bool Workspace::LibraryChanged() const
{
    return !m_library.VisibleIconsAre(m_savedLibrary);
}

void Workspace::MarkLibrarySaved()
{
    m_savedLibrary = m_library.VisibleIcons();
    noteLibraryChange();
}

int Workspace::MoveToLibrary(const std::vector<IconId> &icons)
{
    const std::vector<IconId> moving = inPanelOrder(m_extracted, icons);
    if (moving.empty())
        return 0;
    State before = capture(true, true);
    for (IconId id : moving) {
        m_extracted.Release(id);
        m_library.PlaceFiltered(id, QSize(StandardIconSize, StandardIconSize), passesFilter(PanelKind::Library, id));
    }
    m_library.UpdateCaption(m_library.IconCount(), StandardIconSize);
    changed(PanelKind::Extracted);
    changed(PanelKind::Library);
    record(moving.size() == 1 ? tr("Move Icon to library") : tr("Move %n icons to library", nullptr, int(moving.size())),
           std::move(before));
    return int(moving.size());
}

int Workspace::Remove(const std::vector<IconId> &icons)
{
    std::vector<IconId> hiding[2];
    for (PanelKind kind : {PanelKind::Extracted, PanelKind::Library})
        hiding[index(kind)] = inPanelOrder(Panel(kind), icons);
    const int count = int(hiding[0].size() + hiding[1].size());
    if (count == 0)
        return 0;
    State before = capture(!hiding[0].empty(), !hiding[1].empty());
    for (PanelKind kind : {PanelKind::Extracted, PanelKind::Library}) {
        for (IconId id : hiding[index(kind)])
            Panel(kind).Hide(id);
        if (!hiding[index(kind)].empty())
            changed(kind);
    }
    record(count == 1 ? tr("Remove Icon") : tr("Remove %n icons", nullptr, count), std::move(before));
    return count;
}

void Workspace::Clear(PanelKind kind)
{
    if (!Panel(kind).HasIcons())
        return;
    State before = capture(kind == PanelKind::Extracted, kind == PanelKind::Library);
    Panel(kind).Clear();
    if (kind == PanelKind::Library)
        SetCollectionName(QString());
    changed(kind);
    record(tr("Clear collection"), std::move(before));
}

void Workspace::BeginChange(const QString &text)
{
    // Changes begun while one goes on (runs on both panels at once) end as
    // one step with it.
    if (m_pending) {
        ++m_pending->depth;
        return;
    }
    // Both panels are noted: a command given on either while the change goes
    // on becomes part of it.
    m_pending = std::make_unique<Pending>(Pending{text, capture(true, true), 1});
}

IconId Workspace::Place(PanelKind kind, const IconGraphic &icon, const IconSource &source)
{
    const IconId id = m_icons.Add(icon, source);
    Panel(kind).PlaceFiltered(id, QSize(StandardIconSize, StandardIconSize), passesFilter(kind, id));
    return id;
}

void Workspace::ShowCount(PanelKind kind)
{
    Panel(kind).UpdateCaption(Panel(kind).IconCount(), StandardIconSize);
    changed(kind);
}

void Workspace::EndChange()
{
    if (!m_pending || --m_pending->depth > 0)
        return;
    const std::unique_ptr<Pending> pending = std::move(m_pending);
    if (pending->dropped)
        return;
    bool same = pending->before.collectionName == m_collectionName;
    for (PanelKind kind : {PanelKind::Extracted, PanelKind::Library}) {
        const PanelModel &before = *pending->before.panels[index(kind)];
        const PanelModel &now = Panel(kind);
        same = same && before.Icons() == now.Icons() && before.VisibleIcons() == now.VisibleIcons()
               && before.IconCount() == now.IconCount() && before.Caption() == now.Caption();
    }
    if (!same)
        record(pending->text, std::move(pending->before));
}

void Workspace::DropHistory()
{
    m_history.clear();
    if (m_pending && !m_pending->dropped) {
        release(m_pending->before, capture(true, true));
        m_pending->before = State();
        m_pending->dropped = true;
    }
}

void Workspace::SetCollectionName(const QString &name)
{
    if (name == m_collectionName)
        return;
    m_collectionName = name;
    emit CollectionNameChanged(name);
}

void Workspace::SetBackground(PanelKind kind, const QColor &color)
{
    m_background[index(kind)] = color;
    emit BackgroundChanged(kind, color);
}

void Workspace::SetFilter(PanelKind kind, const QString &text)
{
    if (text == m_filter[index(kind)])
        return;
    m_filter[index(kind)] = text;
    applyFilter(kind);
    changed(kind);
}

void Workspace::applyFilter(PanelKind kind)
{
    if (m_filter[index(kind)].isEmpty())
        Panel(kind).Filter({});
    else
        Panel(kind).Filter([&](IconId id) { return passesFilter(kind, id); });
}

bool Workspace::passesFilter(PanelKind kind, IconId id) const
{
    const QString &text = m_filter[index(kind)];
    return text.isEmpty() || m_icons.SourceOf(id).matches(text);
}

void Workspace::SetColumns(PanelKind kind, int columns)
{
    if (columns == Panel(kind).Columns())
        return;
    Panel(kind).SetColumns(columns);
    emit PanelChanged(kind);
}

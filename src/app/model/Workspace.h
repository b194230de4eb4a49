#pragma once
// What the user works on, without widgets: both panels' models, the icons
// they hold, the panels' background colours, the name of the collection the
// library was opened from, the history of changes that can be undone, and
// whether the library holds changes that were not saved.
//
// Every command is a method with its arguments spelled out (these icons,
// that panel) and records one step of the history; a run of reading that
// places icons one batch at a time is recorded as one step from its start to
// its end. What changed is told through signals, which the window draws.
//
// An icon that no panel holds any more stays in the store while a step of the
// history can still bring it back, and goes when that step is dropped.

#include "app/model/IconStore.h"
#include "app/model/PanelModel.h"
#include "platform/gui/Colors.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <vector>

class Workspace : public QObject {
    Q_OBJECT
public:
    explicit Workspace(QObject *parent = nullptr);
    ~Workspace() override;

    PanelModel &Panel(PanelKind kind) { return kind == PanelKind::Extracted ? m_extracted : m_library; }
    const PanelModel &Panel(PanelKind kind) const
    {
        return kind == PanelKind::Extracted ? m_extracted : m_library;
    }
    IconStore &Icons() { return m_icons; }
    const IconStore &Icons() const { return m_icons; }
    QUndoStack &History() { return m_history; }

    // The icons selected on each panel, in the panel's order (the order of
    // their cells). Icons the panel does not show are left out.
    const std::vector<IconId> &Selection(PanelKind kind) const { return m_selection[index(kind)]; }
    void Select(PanelKind kind, const std::vector<IconId> &icons);

    // --- What the user points at; not part of the history.

    // The panel the commands act on: the one the mouse last moved over, an
    // icon was last pressed on or the keys last acted on. The extracted panel
    // at the start.
    PanelKind CurrentPanel() const { return m_current; }
    void SetCurrentPanel(PanelKind kind);
    // The icon last pressed (or reached with the keys), which the icon
    // commands act on; none at the start and once it has left the store.
    IconId PressedIcon() const { return m_pressed; }
    void SetPressedIcon(IconId icon);

    // A press on `icon` of panel `kind` makes that panel current and the icon
    // the pressed one, and selects: with Ctrl it adds or takes the icon, with
    // Shift the range from the anchor (the icon last clicked), otherwise the
    // icon alone, unless it is selected already, so that all of the selection
    // is dragged or offered the menu. An icon the panel does not show (a
    // removed one, one the find hides) is not pressed.
    void Press(PanelKind kind, IconId icon, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click let go where it was pressed, without Ctrl or Shift: the icon
    // alone is selected, and is the anchor.
    void Click(PanelKind kind, IconId icon);
    // The keys moved the cursor to `icon`: it is pressed, and selected alone
    // (it becomes the anchor) or, with `extend`, with the range from the
    // anchor.
    void MoveCursor(PanelKind kind, IconId icon, bool extend);
    // The shown icons of panel `kind` from `from` to `to`, in the order of
    // their cells; none unless the panel holds both.
    std::vector<IconId> Range(PanelKind kind, IconId from, IconId to) const;
    // What the icon commands act on: the selection holding the pressed icon,
    // when there is one; otherwise the pressed icon alone.
    std::vector<IconId> ActedOn() const;

    // --- Commands, each one step of the history.

    // Moves `icons` of the extracted panel to the library's next cells, in
    // the extracted panel's order; their old cells stay empty. Icons the
    // extracted panel does not show are passed over. Returns how many moved.
    int MoveToLibrary(const std::vector<IconId> &icons);
    // Hides `icons` on whichever panel holds them: each keeps its cell, as a
    // gap, and the count. Returns how many were hidden.
    int Remove(const std::vector<IconId> &icons);
    // Empties a panel: its icons go, the grid starts again at the first cell,
    // its caption loses the count; the library also forgets its collection's
    // name. Nothing is recorded for a panel that holds nothing.
    void Clear(PanelKind kind);

    // A change made of many placements (a run of reading, a collection
    // opened): Begin notes the panels as they are, the commands and
    // placements follow (Place, then ShowCount after each batch), and End
    // records the whole as one step named `text`, unless nothing changed.
    void BeginChange(const QString &text);
    IconId Place(PanelKind kind, const IconGraphic &icon, const IconSource &source = IconSource());
    // The caption counts what the panel has placed since it was last cleared.
    void ShowCount(PanelKind kind);
    void EndChange();
    bool Changing() const { return m_pending != nullptr; }

    // Forgets every step of the history, a change under way included, and
    // lets go of the icons only they kept: for when memory runs short.
    void DropHistory();

    // The collection the library was opened from or added last, for the
    // window's caption; empty when none.
    QString CollectionName() const { return m_collectionName; }
    void SetCollectionName(const QString &name);

    // Whether the library's shown icons differ from what was last opened
    // into it or saved from it (nothing, at the start).
    bool LibraryChanged() const;
    void MarkLibrarySaved();

    // Background colours; not part of the history.
    QColor Background(PanelKind kind) const { return m_background[index(kind)]; }
    void SetBackground(PanelKind kind, const QColor &color);

    // The find on a panel: only icons whose source matches `text` (see
    // IconSource::matches) are shown; an empty text shows all again. Not part
    // of the history, and icons placed later are found or not as they come.
    void SetFilter(PanelKind kind, const QString &text);
    QString Filter(PanelKind kind) const { return m_filter[index(kind)]; }

    // A panel shows `columns` icons to a row; the cells are laid out again.
    void SetColumns(PanelKind kind, int columns);

signals:
    // The panel's icons, cells, caption or scroll range changed.
    void PanelChanged(PanelKind kind);
    void SelectionChanged(PanelKind kind);
    void BackgroundChanged(PanelKind kind, const QColor &color);
    void CollectionNameChanged(const QString &name);
    void LibraryChangedChanged(bool changed);
    // Icons left the store: drawings made of them are no longer needed.
    void IconsReleased(const std::vector<IconId> &icons);

private:
    friend class WorkspaceChange;
    // What a step of the history restores: the panels it touched, and the
    // library's collection name.
    struct State {
        std::optional<PanelModel> panels[2];
        QString collectionName;
    };
    static int index(PanelKind kind) { return kind == PanelKind::Extracted ? 0 : 1; }
    State capture(bool extracted, bool library) const;
    void restore(const State &state);
    // Lets go of the icons `from` holds and `to` does not, unless a panel
    // holds them now.
    void release(const State &from, const State &to);
    void record(const QString &text, State before);
    void changed(PanelKind kind);
    void pruneSelection(PanelKind kind);
    void noteLibraryChange();
    // Applies the panel's find to all its icons / tells whether icon `id`
    // passes it.
    void applyFilter(PanelKind kind);
    bool passesFilter(PanelKind kind, IconId id) const;

    IconStore m_icons;
    PanelModel m_extracted{PanelKind::Extracted};
    PanelModel m_library{PanelKind::Library};
    std::vector<IconId> m_selection[2];
    PanelKind m_current = PanelKind::Extracted;
    IconId m_pressed = NoIcon;
    // Where a Shift range begins on each panel.
    IconId m_anchor[2] = {NoIcon, NoIcon};
    QColor m_background[2] = {DesktopColor(), DesktopColor()};
    QString m_collectionName;
    QString m_filter[2];
    std::vector<IconId> m_savedLibrary;
    bool m_libraryChanged = false;
    struct Pending {
        QString text;
        State before;
        int depth;
        bool dropped = false; // the history was dropped meanwhile
    };
    std::unique_ptr<Pending> m_pending;
    bool m_closing = false;
    // Declared last: its steps let icons go from the store as they are
    // dropped, so it goes first.
    QUndoStack m_history;
};

#pragma once
// The main window: the file browser column, the extracted and library icon
// panels, the hint line with its three buttons, and the two context menus that
// hold every command. Each handler is named for what it does, reads like its
// algorithm and calls into the core.

#include "app/Controls.h"
#include "app/IconDrawings.h"
#include "app/Image.h"
#include "app/model/DialogFolder.h"
#include "app/model/IconRun.h"
#include "app/model/IconStore.h"
#include "app/model/PanelModel.h"
#include "app/model/PanelRuns.h"
#include "app/model/Workspace.h"
#include "icons/IconExtractor.h"

#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QMimeData;
class QTemporaryDir;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QSplitter;
class IconPanelView;
class FolderTree;
class VolumeComboBox;
class FileListView;
class FileListItem;
class MessageBoxes;
class FileDialog;
class ColorDialog;
class LogoutQuestion;

// One icon panel: the view that draws it, its caption, and the model of what
// it holds (its icons, the grid, the caption text).
struct IconPanel {
    explicit IconPanel(PanelModel &model) : Model(model) {}
    IconPanelView *View = nullptr;
    QLabel *Caption = nullptr;
    // The workspace's model of the panel.
    PanelModel &Model;
};

// What drives the window from outside does what a user does: it triggers
// the QActions of commands(), works the widgets of controls(), and reads or
// changes what the user works on through workspace() and Runs(). The window
// starts up when the desktop first activates it, logs out through the
// application's logoutAsked signal, and keeps its settings when it goes.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The files handed over from outside: named on the command line (a file
    // manager's "Open with"), each collection is added to the library and
    // every other file extracted afresh, and the browser shows the folder of
    // the first (a folder named is shown, not extracted). Names given before
    // the window has started up (its first activation) wait for it. Public
    // for `main`, which alone has the command line.
    void OpenFiles(const QStringList &FileNames);

    // The menus' commands, in the order the menus show them.
    struct Commands {
        QAction *newCollection, *addIcons, *selectAllFiles, *unselectAllFiles, *refreshFiles, *fileMenuHelp, *exit;
        QAction *view, *removeIcon, *moveToLibrary, *copyToClipboard, *saveAsIco, *saveAsBmp, *undo, *redo;
        QAction *iconCommandsEnd;
        QAction *openCollection, *addCollection, *saveCollection, *clearCollection;
        QAction *backgroundColor, *defaultBackground, *iconMenuHelp;
    };
    const Commands &commands() const { return m_commands; }

    // What the user works on: both panels' icons, what is selected and
    // pressed, their history and whether the library was saved.
    Workspace &workspace() { return Work; }
    const Workspace &workspace() const { return Work; }

    // The window's controls, column by column, for what drives them.
    struct Controls {
        QSplitter *ColumnSplitter;
        BevelPanel *BrowserColumn, *ExtractedColumn, *LibraryColumn, *HintBar, *ViewPanel;
        VolumeComboBox *VolumeBox;
        FolderTree *FolderBox;
        QComboBox *MaskBox;
        FileListView *FileView;
        PictureView *ViewImage;
        QWidget *ViewSizeGroup;
        GlyphButton *HelpButton, *ExitButton, *AboutButton, *CloseViewButton, *StopButton;
        QLabel *ExtractedCaption, *LibraryCaption, *HintText, *ProgressText;
        IconPanelView *ExtractedView, *LibraryView;
        QMenu *FileMenu, *IconMenu;
    };
    Controls controls() const;
    // The drawings of the icons in view, at the screens' pixels.
    IconDrawings &drawings() { return Drawings; }
    // The runs reading icons into the panels, which go on while the window
    // answers: whether one goes on, and waiting for them to end.
    PanelRuns &Runs() { return *m_runs; }

    // The window's first size, the design's, and the smallest it gets.
    static constexpr QSize DefaultSize{674, 481};
    // The browser column's width at the first size, and the least it takes.
    static constexpr int DefaultBrowserWidth = 193;
    // The browser column's width for the width the user gave it (dragging
    // the line beside it) in a window `windowWidth` wide.
    static int BrowserColumnWidth(int wanted, int windowWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Start-up, once the window is first activated (or first drawn, on a
    // desktop that activates no window): the settings, the layout, the
    // files named before it.
    void WindowActivated();
    // Shut-down, help, hint line, exit and about.
    void SaveSettings();
    void WindowClosing();
    void ShowHelp();
    void ExitProgram();
    void ShowAbout();
    void ShowHint();
    // Puts `text` on the hint line, made to fit it.
    void showOnHintLine(const QString &text);
    void LoadSettings();
    void ResetFrame();

    // The panels: emptying the current one, the mouse over an icon of the
    // current panel (the highlight frame follows it) and a press on an icon
    // of either.
    void ClearPanel();
    void IconMouseMove(IconPanelView *View, IconId Icon);
    // The menu opens and a drag is measured from where the press was, not
    // from the mouse pointer: a pen or a finger may press far from it.
    void IconMouseDown(IconPanelView *View, IconId Icon, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers,
                       QPoint globalPos);

    // Icon commands.
    // A plain click on an icon selects it alone, once the button is let go.
    void IconClicked(IconPanelView *View, IconId Icon);
    // Shows the icon menu's items for a menu opened on an icon or on a
    // panel's background.
    void PrepareIconMenu(bool onIcon);
    // Whether the library takes what is dragged from `source`.
    bool LibraryAcceptsDrag(const QObject *source) const;
    void CloseViewPanel();
    void RemoveIcon();
    void LibraryDragDrop();
    void ViewIcon();
    void ViewSizeChosen();
    // Draws the viewed icon at the view panel's size.
    void drawViewedIcon();
    void ChooseBackgroundColor();
    void SetDefaultBackground();
    // Undoing and redoing the changes to the panels; not while a run reads.
    void Undo();
    void Redo();

    // Collections and export.
    void AddCollection();
    void SaveCollection();
    void SaveIconAsIco();
    void SaveIconAsBmp();
    void CopyIconToClipboard();

    // Browser wiring, and "Add icons", which adds to what the extracted
    // panel holds.
    void VolumeChosen();
    void FolderChosen();
    void FileSelectionChanged();
    // A double click in the file list adds what the file holds to the
    // extracted panel.
    void FileDoubleClicked();
    void AddIcons();
    // Files dropped on the extracted panel are extracted and added;
    // collections dropped on the library are added.
    void ExtractedPanelDropFiles(const QStringList &FileNames);
    void LibraryPanelDropFiles(const QStringList &FileNames);

    // The menus' commands on the browser's files and the panels: extraction
    // from the selected files ("New collection" starts afresh), the mask
    // chosen in the mask box, collections, and moving icons to the library.
    void MaskChosen();
    void SelectAllFiles();
    void UnselectAllFiles();
    void RefreshFiles();
    void NewCollection();
    void ClearCollection();
    void MoveIconToLibrary();
    void OpenCollection();

    // The desktop logs out: a library gathered and not saved is asked about
    // as on Exit, where the session lets the program ask.
    void LogoutAsked(LogoutQuestion &question);
    // Before the library's unsaved changes would be lost: asks whether to
    // save them. True when the command may go on (saved, or discarded, or
    // nothing to lose).
    bool LibraryMayBeLost();
    // Stops every run; what was found is kept.
    void StopRuns();

    // The workbench: the find and the zoom, icons dragged in from another
    // window (added to `panel`), what an icon holds in one line. The panels
    // draw icons `side` points square (one of IconPanelView::kIconSides);
    // ZoomIcons goes `steps` sizes up or down.
    void FindInPanel();
    void SetIconSide(int side);
    void ZoomIcons(int steps);
    void DropIcons(IconPanel &panel, const QByteArray &icons);
    QString IconDetailsLine(IconId icon);
    // What icon `icon` holds, in several lines: the tooltip on it.
    QString IconDetailsLines(IconId icon);
    // What a drag of `icons` offers other programs, in their order; image
    // editors get the picture of `pictured` (the icon pressed), or the first.
    QMimeData *IconDragDataFor(const std::vector<IconId> &icons, IconId pictured = NoIcon);
    QAction *FindAction = nullptr, *ZoomInAction = nullptr, *ZoomOutAction = nullptr, *ActualSizeAction = nullptr;

    Workspace Work;
    // The views and captions of the two panels over the workspace's models.
    IconPanel ExtractedPanel{Work.Panel(PanelKind::Extracted)};
    IconPanel LibraryPanel{Work.Panel(PanelKind::Library)};
    // The icon the view panel shows.
    IconId m_viewedIcon = NoIcon;
    // Whether the icon menu is being opened on an icon.
    bool m_menuOnIcon = false;

    // Every icon on either panel, and the drawings of those in view.
    IconStore &Icons = Work.Icons();
    IconDrawings Drawings{Icons};

    MessageBoxes *Messages = nullptr;

    void createControls();
    void createColumnSplitter();
    void createBrowserColumn();
    void createPanelColumns();
    IconPanelView *createPanelView(IconPanel &panel, QWidget *column, const QString &name);
    void createHintBar();
    void createMenus();
    void createDialogs();
    // Binds the views, captions and window caption to the workspace.
    void bindWorkspace();
    void panelChanged(IconPanel &panel);
    IconPanel &panelOf(PanelKind kind) { return kind == PanelKind::Extracted ? ExtractedPanel : LibraryPanel; }
    const IconPanel &panelOf(PanelKind kind) const
    {
        return kind == PanelKind::Extracted ? ExtractedPanel : LibraryPanel;
    }
    // The panel the commands act on.
    IconPanel &current() { return panelOf(Work.CurrentPanel()); }
    const IconPanel &current() const { return panelOf(Work.CurrentPanel()); }
    void createFileDropTargets();
    void createWorkbench();
    void bindWorkbench(IconPanel &panel);
    void unbindWorkbench();
    // Shows what `icon` holds in the hint line (and, from the keyboard, as a
    // tooltip at the icon).
    void showIconDetails(IconPanel &panel, IconId icon, bool tooltip);
    void startIconDrag(IconPanelView *view, IconId icon, QPoint pressedAt);
    int m_iconSide = 32;
    bool m_detailsHintShown = false;
    IconId m_detailsHintIcon = NoIcon;
    std::unique_ptr<IconExtractor> m_detailsReader;
    std::shared_ptr<QTemporaryDir> m_dragFolder;
    // Places the controls for the window's size.
    void arrangeControls();
    // The size and place the window had when the program last ended, and
    // the browser column's width.
    void restoreWindowPlace();
    // Keeps the window on the screen it stands on (`frame`: the window
    // manager's frame around it), and no larger than that screen.
    void fitWindowToScreen(const QMargins &frame);
    // The browser column's width as the user gave it.
    int m_browserWidth = DefaultBrowserWidth;
    // The size the window was given at its start.
    QSize m_restoredSize;
    // The panel shows `columns` icons to a row: its cells are laid out
    // again, and the highlight frame stays on the cell it framed.
    void setPanelColumns(IconPanel &panel, int columns);
    // A command at the end of `menu`, with its hint, bound to `handler`.
    QAction *addCommand(QMenu *menu, const QString &text, const QString &hint, void (MainWindow::*handler)());
    Commands m_commands{};
    // The property of a menu item that keeps the hint it was made with, for
    // a hint that says more at times.
    static constexpr const char *OwnHint = "ownHint";
    bool isExtracted(const IconPanel *panel) const { return panel == &ExtractedPanel; }
    IconPanel &panelOf(const IconPanelView *view) { return view == LibraryView ? LibraryPanel : ExtractedPanel; }
    void switchCurrentPanel(IconPanel *panel);
    // Draws a panel's caption and scroll range as its model has them.
    void showCaption(const IconPanel &panel);
    // Icons that left the store: nothing refers to them any more.
    void forgetIcons(const std::vector<IconId> &icons);

    // Keys of a panel that has the focus: the cursor, and the commands on
    // the icon under it. True when the key was taken.
    bool panelKey(IconPanel &panel, QKeyEvent *event);
    // `extend`: the selection runs from the anchor to the new cursor;
    // otherwise the cursor's icon alone is selected.
    void moveCursor(IconPanel &panel, IconId icon, bool extend = false);
    void selectInBand(IconPanel &panel, QRect contentRect);
    void openMenuAtCursor(IconPanel &panel);
    // Opens the icon menu on `icon`, with the items for an icon.
    void openIconMenuOn(IconId icon, QPoint globalPos);

    // Icons whose record loads but cannot be drawn are counted as they come
    // and reported together, once at the end of the command that brought
    // them (before its error, if one ends it).
    void reportUndrawableIcons();

    // The commands' work on files named by the caller. Opens (or adds) the
    // collection `fileName` on `panel`.
    void loadCollection(IconPanel &panel, const QString &fileName, bool open);
    // Extraction into the extracted panel, afresh or added after what it
    // holds, with the commands' answer when nothing was found.
    void extractInto(const QStringList &paths, bool startAfresh);
    // "No icons found !" at the end of an extraction run that placed none.
    void reportNoIcons(const IconRun::Taken &end);
    void extractSelected(bool startAfresh);
    void openCollectionCommand(bool open);
    // Saves `panel`'s shown icons as a collection; false when the user
    // cancelled the dialog or a question.
    bool saveCollectionOf(IconPanel &panel);
    QStringList selectedPaths() const;
    void showFolderOf(const QString &fileName);
    QStringList m_filesToOpen;
    // The file icon `icon` came from, while it is as it was when the icon
    // was read: what the full-size save types and the clipboard's PNG are
    // made from. Nothing for an icon read from a collection.
    std::optional<IconSource> fullSizeSource(IconId icon) const;
    enum class FullSize { EveryImage, LargestPng };
    // The icon of `source` at full size; throws what to tell the user.
    QByteArray fullSizeBytes(const IconSource &source, FullSize kind) const;
    // With several icons acted on: asks for a folder and writes one file of
    // type `suffix` ("ico" or "bmp") for each, asking before one replaces a
    // file. False, doing nothing, for a single icon.
    bool saveIconsInFolder(const std::vector<IconId> &icons, const QString &suffix);
    QString iconFileName(IconId icon, int number, const QString &suffix) const;
    // Runs an open or save dialog in the folder the user means (see there).
    bool runDialog(FileDialog &dialog);
    bool runSaveDialog(FileDialog &dialog);
    // The folder of the file last saved with a save dialog.
    QString m_lastSavedFolder;
    // The name a save dialog proposes for `icon`, from its file.
    QString iconSaveName(IconId icon) const;
    std::map<const FileDialog *, DialogFolder> m_dialogFolders;

    // Runs: one at most on each panel. A command the user gives on a panel
    // that is busy says why it cannot run; one from outside waits.
    bool refuseWhileRunning(IconPanel &panel);
    void whenIdle(IconPanel &panel, std::function<void()> command);
    // Starts a run on `panel`; `finish` is called on the window's thread
    // with the end of the run, once its last icon is placed.
    void startRun(IconPanel &panel, RunKind kind, const QStringList &paths,
                  std::function<void(const IconRun::Taken &end, int placed)> finish);
    void bindRuns();
    void showProgress();
    // What a run stopped by the user kept, on the hint line.
    void showStoppedRun(RunKind kind, const RunProgress &progress, int placed);
    std::unique_ptr<PanelRuns> m_runs;

    bool m_activateAttached = true;
    bool m_shownOnce = false;
    // The folder browsed when the program last ended, from the settings.
    QString m_lastFolder;
    // Whether the mask box's edits reach MaskChosen: not while a key is held
    // in it, so typing filters nothing until Enter.
    bool m_maskChangeAttached = true;
    // Keys seen before the control that has the focus: F1 anywhere, and the
    // mask box's keys. True when the key is swallowed.
    bool previewKey(QObject *receiver, QKeyEvent *event);
    bool maskBoxKey(QKeyEvent *event);
    // Enter in the mask box: the mask typed filters the list and is kept
    // among the box's entries.
    void applyTypedMask();
    // The selection a rubber band adds to (with Ctrl).
    std::vector<IconId> m_selectionBeforeBand;

    // The window's controls, column by column.
    // The browser column beside a widget holding the two panel columns.
    QSplitter *ColumnSplitter = nullptr;
    QWidget *PanelColumns = nullptr;
    BevelPanel *BrowserColumn = nullptr, *ExtractedColumn = nullptr, *LibraryColumn = nullptr, *HintBar = nullptr, *ViewPanel = nullptr;
    VolumeComboBox *VolumeBox = nullptr;
    FolderTree *FolderBox = nullptr;
    QComboBox *MaskBox = nullptr;
    FileListView *FileView = nullptr;
    PictureView *ViewImage = nullptr;
    QWidget *ViewSizeGroup = nullptr;
    GlyphButton *HelpButton = nullptr, *ExitButton = nullptr, *AboutButton = nullptr,
                 *CloseViewButton = nullptr;
    QLabel *ExtractedCaption = nullptr, *LibraryCaption = nullptr, *HintText = nullptr;
    // The progress of a run, over the hint line, and its stop button.
    QLabel *ProgressText = nullptr;
    GlyphButton *StopButton = nullptr;
    IconPanelView *ExtractedView = nullptr, *LibraryView = nullptr;
    QMenu *FileMenu = nullptr, *IconMenu = nullptr;
    std::unique_ptr<ColorDialog> BackgroundColorDialog;
    std::unique_ptr<FileDialog> SaveCollectionDialog, SaveIconDialog, SaveIconsDialog;
    std::unique_ptr<FileDialog> OpenCollectionDialog;
};

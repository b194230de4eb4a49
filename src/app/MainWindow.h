#pragma once
// The main window: the file browser column, the extracted and library icon
// panels, the hint line with its three buttons, and the two context menus that
// hold every command. Handlers keep the names the window's layout binds them
// by; each reads like its algorithm and calls into the core.

#include "app/Controls.h"
#include "app/IconDrawings.h"
#include "app/Image.h"
#include "app/model/IconRun.h"
#include "app/model/IconStore.h"
#include "app/model/PanelModel.h"

#include <QElapsedTimer>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class IconPanelView;
class TDirectoryBox;
class TDriveComboBox;
class TFileBox;
class TListItem;
class TMsg;
class TOpenDialog;
class TSaveDialog;
class TColorDialog;

// A run adding icons to a panel: the reading on its own thread, what the
// command does when it ends, and what it has placed so far.
struct PanelRun {
    std::unique_ptr<IconRun> reading;
    std::function<void(const IconRun::Taken &end, int placed)> finish;
    int placed = 0;
    // The panels reached the icons the machine allows: the rest is dropped.
    bool limitReached = false;
    RunProgress progress;
    // A take of what has come is due; when the last one was.
    bool takeScheduled = false;
    QElapsedTimer sinceLastTake;
};

// One icon panel: the view that draws it, its caption, the model of what it
// holds (its icons, the grid, the caption text), and the run adding icons to
// it, if one goes on.
struct TPanelState {
    explicit TPanelState(PanelKind kind) : Model(kind) {}
    IconPanelView *View = nullptr;
    QLabel *Caption = nullptr;
    PanelModel Model;
    std::unique_ptr<PanelRun> Running;
    // Commands that came from outside (files named or dropped) while a run
    // went on; they run in order once it has ended.
    std::deque<std::function<void()>> Waiting;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up, shut-down, keys, help, hint line, exit and about.
    void FormActivate(QObject *Sender);
    void FormDestroy(QObject *Sender);
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void HelpBtnClick(QObject *Sender);
    void Close1Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void ShowHint(QObject *Sender);

    // Settings file.
    void LoadSettings();
    void SaveSettings();

    // Icon panels. Icons are known by their number in the icon store.
    // PlaceIcon moves an icon the window holds to the current panel's next
    // cell; AppendIcon puts a new icon there.
    void PlaceIcon(IconId Icon);
    IconId AppendIcon(const TIcon &Icon, const IconSource &Source = IconSource());
    void UpdatePanelCaption(int Count);
    void ClearPanel();
    void ResetFrame();
    void ScrollBox1MouseMove(QObject *Sender, QPoint At);
    void ScrollBox2MouseMove(QObject *Sender, QPoint At);
    void Image1MouseMove(IconPanelView *View, IconId Icon);
    void Clearlibrary1Click(QObject *Sender);

    // Icon commands.
    void Image1MouseDown(IconPanelView *View, IconId Icon, Qt::MouseButton Button);
    void IconMenuPopup(QObject *Sender);
    void Hide1Click(QObject *Sender);
    void ScrollBox2DragOver(QObject *Sender, QObject *Source, QPoint At, bool &Accept);
    void ScrollBox2DragDrop(QObject *Sender, QObject *Source, QPoint At);
    void MoveIcontolibrary1Click(QObject *Sender);
    void View1Click(QObject *Sender);
    void RadioGroup1Click(QObject *Sender);
    // Draws the viewed icon at the view panel's size.
    void drawViewedIcon();
    void SpeedButton4Click(QObject *Sender);
    void Setbackgroundcolor1Click(QObject *Sender);
    void SetdefaultcolorClick(QObject *Sender);

    // Collections and export.
    void Openlibrary1Click(QObject *Sender);
    void Addcollection1Click(QObject *Sender);
    void Savelibraryas1Click(QObject *Sender);
    void Saveas1Click(QObject *Sender);
    void SaveIconasBMP1Click(QObject *Sender);
    void Copytoclipboard1Click(QObject *Sender);

    // Browser wiring.
    void DriveComboBox1Change(QObject *Sender);
    void DirectoryBox1ChangeDir(QObject *Sender);
    void ComboBox1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void ComboBox1KeyPress(QObject *Sender, QChar &Key);
    void ComboBox1KeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void ComboBox1Change(QObject *Sender);
    void FileBox1Change(QObject *Sender);
    void Selectall1Click(QObject *Sender);
    void Unselectall1Click(QObject *Sender);
    void Refresh1Click(QObject *Sender);

    // Extraction from the selected files: a double click and "Add icons" add
    // to what the extracted panel holds, "New collection" starts afresh.
    void FileBox1DblClick(QObject *Sender);
    void New1Click(QObject *Sender);
    void Add1Click(QObject *Sender);

    // Files handed over from outside, as the commands take them: named on
    // the command line (a file manager's "Open with"), each collection is
    // added to the library and every other file extracted afresh, and the
    // browser shows the folder of the first (a folder named is shown, not
    // extracted); dropped on the extracted panel, files are extracted and
    // added; dropped on the library, collections are added. Names given
    // before the window has started are opened once it has.
    void OpenFiles(const QStringList &FileNames);
    void ExtractedPanelDropFiles(const QStringList &FileNames);
    void LibraryPanelDropFiles(const QStringList &FileNames);

    // Runs of reading icons, which go on while the window answers. Whether
    // one goes on, on either panel; stopping keeps what was found.
    bool Running() const;
    void StopRuns();
    // Waits, answering events, until no run goes on: for tests, benchmarks
    // and the end of the program.
    void WaitForRuns();

    // A context menu item by its name.
    QAction *MenuItem(const char *name) const;

    TPanelState ExtractedPanel{PanelKind::Extracted};
    TPanelState LibraryPanel{PanelKind::Library};
    TPanelState *CurrentPanel = &ExtractedPanel;
    IconId SelectedIcon = NoIcon;
    // The icon the view panel shows.
    IconId m_viewedIcon = NoIcon;
    bool PopupOnIcon = false;

    // Every icon on either panel, and the drawings of those in view.
    IconStore Icons;
    IconDrawings Drawings{Icons};
    // How many icons the panels may hold together on this machine.
    IconLimits Limits;

    TMsg *Msg1 = nullptr;

    // The window's first size, the design's, and the smallest it gets.
    static constexpr QSize DefaultSize{674, 481};

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createBrowserColumn();
    void createPanelColumns();
    IconPanelView *createPanelView(TPanelState &panel, QWidget *column, const QString &name);
    void createHintBar();
    void createMenus();
    void createDialogs();
    void createFileDropTargets();
    // Places the controls for the window's size.
    void arrangeControls();
    // The size and place the window had when the program last ended.
    void restoreWindowPlace();
    // The panel shows `columns` icons to a row: its cells are laid out
    // again, and the highlight frame stays on the cell it framed.
    void setPanelColumns(TPanelState &panel, int columns);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QString &hint);
    // The property of a menu item that keeps the hint it was made with, for
    // a hint that says more at times.
    static constexpr const char *OwnHint = "ownHint";
    bool isExtracted(const TPanelState *panel) const { return panel == &ExtractedPanel; }
    TPanelState &panelOf(const IconPanelView *view) { return view == LibraryView ? LibraryPanel : ExtractedPanel; }
    void switchCurrentPanel(TPanelState *panel);
    // Draws a panel's caption and scroll range as its model has them.
    void showCaption(const TPanelState &panel);
    // Lets the icons of a panel's model go from the store and the drawings.
    void forgetIcons(const std::vector<IconId> &icons);

    // Keys of a panel that has the focus: the cursor, and the commands on
    // the icon under it. True when the key was taken.
    bool panelKey(TPanelState &panel, QKeyEvent *event);
    void moveCursor(TPanelState &panel, IconId icon);
    void openMenuAtCursor(TPanelState &panel);
    // Opens the icon menu on `icon`, with the items for an icon.
    void openIconMenuOn(IconId icon, QPoint globalPos);

    // Icons whose record loads but cannot be drawn are counted as they come
    // and reported together, once at the end of the command that brought
    // them (before its error, if one ends it).
    void noteUndrawableIcon(const UndrawableIcon &icon);
    void reportUndrawableIcons();

    // The commands' work on files named by the caller. Opens (or adds) the
    // collection `fileName` on `panel`.
    void loadCollection(TPanelState &panel, const QString &fileName, bool open);
    // Extraction into the extracted panel, afresh or added after what it
    // holds, with the commands' answer when nothing was found.
    void extractInto(const QStringList &paths, bool startAfresh);
    // "No icons found !" at the end of an extraction run that placed none.
    void reportNoIcons(const IconRun::Taken &end);
    void extractSelected(bool startAfresh);
    void openCollectionCommand(bool open);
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
    // Runs an open or save dialog in the folder the user means (see there).
    bool runDialog(TOpenDialog &dialog);
    struct DialogPlace {
        QString chosenIn; // the folder of the file last chosen with the dialog
        QString browsed;  // the folder browsed then
    };
    std::map<const TOpenDialog *, DialogPlace> m_dialogPlaces;

    // Runs: one at most on each panel. A command the user gives on a panel
    // that is busy says why it cannot run; one from outside waits.
    bool refuseWhileRunning(TPanelState &panel);
    void whenIdle(TPanelState &panel, std::function<void()> command);
    // Starts a run on `panel`; `finish` is called on the window's thread
    // with the end of the run, once its last icon is placed.
    void startRun(TPanelState &panel, RunKind kind, const QStringList &paths,
                  std::function<void(const IconRun::Taken &end, int placed)> finish);
    // Places what the run of `panel` has brought since the last call, at
    // most about sixty times a second so that a fast run does not drown the
    // window in small batches.
    void scheduleTake(TPanelState &panel, bool atOnce = false);
    void takeFromRun(TPanelState &panel);
    void showProgress();

    bool m_activateAttached = true;
    bool m_shownOnce = false;
    // The folder browsed when the program last ended, from the settings.
    QString m_lastFolder;
    // Whether the mask box's change event reaches ComboBox1Change: not while
    // a key is held in it, so typing filters nothing until Enter.
    bool m_maskChangeAttached = true;
    // Keys seen before the control that has the focus: F1 anywhere, and the
    // mask box's keys. True when the key is swallowed.
    bool previewKey(QObject *receiver, QKeyEvent *event);
    bool maskBoxKey(QKeyEvent *event);
    int m_undrawableIcons = 0;
    std::optional<UndrawableIcon> m_firstUndrawable;

public:
    // Controls of the layout, named as the layout names them.
    TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;
    TDriveComboBox *DriveComboBox1 = nullptr;
    TDirectoryBox *DirectoryBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    TFileBox *FileBox1 = nullptr;
    TImage *ViewImage = nullptr;
    QWidget *RadioGroup1 = nullptr;
    TSpeedButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                 *SpeedButton4 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *HintText = nullptr;
    // The progress of a run, over the hint line, and its stop button.
    QLabel *ProgressText = nullptr;
    TSpeedButton *StopButton = nullptr;
    IconPanelView *ExtractedView = nullptr, *LibraryView = nullptr;
    QMenu *PopupMenu1 = nullptr, *IconMenu = nullptr;
    std::unique_ptr<TColorDialog> ColorDialog1;
    std::unique_ptr<TSaveDialog> SaveDialog1, SaveDialog2;
    std::unique_ptr<TOpenDialog> OpenDialog1;
};

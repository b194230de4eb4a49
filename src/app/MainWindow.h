#pragma once
// The main window: the file browser column, the extracted and library icon
// panels, the hint line with its three buttons, and the two context menus that
// hold every command. Handlers keep the names the window's layout binds them
// by; each reads like its algorithm and calls into the core.

#include "app/Controls.h"
#include "app/Image.h"
#include "app/model/PanelModel.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class TDirectoryBox;
class TDriveComboBox;
class TFileBox;
class TListItem;
class TMsg;
class TOpenDialog;
class TSaveDialog;
class TColorDialog;

// One icon panel: the widgets that draw it (its scroll box and highlight
// frame) and the model of what it holds (its icons, the grid, the caption).
struct TPanelState {
    explicit TPanelState(PanelKind kind) : Model(kind) {}
    TScrollBox *ScrollBox = nullptr;
    TBevel *Frame = nullptr;
    PanelModel Model;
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

    // Icon panels.
    void PlaceIcon(TImage *Image);
    void AppendIcon(TImage *Image);
    void UpdatePanelCaption(TImage *Image, int Count);
    void ClearPanel();
    void ResetFrame();
    void ScrollBox1MouseMove(QObject *Sender, QPoint At);
    void ScrollBox2MouseMove(QObject *Sender, QPoint At);
    void Image1MouseMove(QObject *Sender, QPoint At);
    void Clearlibrary1Click(QObject *Sender);

    // Icon commands.
    void Image1MouseDown(QObject *Sender, Qt::MouseButton Button, QPoint At);
    void IconMenuPopup(QObject *Sender);
    void Hide1Click(QObject *Sender);
    void ScrollBox2DragOver(QObject *Sender, QObject *Source, QPoint At, bool &Accept);
    void ScrollBox2DragDrop(QObject *Sender, QObject *Source, QPoint At);
    void MoveIcontolibrary1Click(QObject *Sender);
    void View1Click(QObject *Sender);
    void RadioGroup1Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void Setbackgroundcolor1Click(QObject *Sender);
    void SetdefaultcolorClick(QObject *Sender);

    // Collections and export.
    void Openlibrary1Click(QObject *Sender);
    void Savelibraryas1Click(QObject *Sender);
    void Saveas1Click(QObject *Sender);
    void SaveIconasBMP1Click(QObject *Sender);

    // Browser wiring.
    void DriveComboBox1Change(QObject *Sender);
    void DirectoryBox1ChangeDir(QObject *Sender);
    void ComboBox1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void ComboBox1KeyPress(QObject *Sender, QChar &Key);
    void ComboBox1KeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void ComboBox1Change(QObject *Sender);
    void FileBox1Change(QObject *Sender);
    void Selectall1Click(QObject *Sender);
    void Refresh1Click(QObject *Sender);

    // Extraction from the selected files.
    void FileBox1DblClick(QObject *Sender);
    void New1Click(QObject *Sender);
    void Add1Click(QObject *Sender);
    bool ExtractIcons();

    // Files handed over from outside, as the commands take them: named on
    // the command line (a file manager's "Open with"), each collection is
    // added to the library and every other file extracted afresh, and the
    // browser shows the folder of the first (a folder named is shown, not
    // extracted); dropped on the extracted panel,
    // files are extracted and added; dropped on the library, collections are
    // added. Names given before the window has started are opened once it
    // has.
    void OpenFiles(const QStringList &FileNames);
    void ExtractedPanelDropFiles(const QStringList &FileNames);
    void LibraryPanelDropFiles(const QStringList &FileNames);

    // A context menu item by its name.
    QAction *MenuItem(const char *name) const;

    // A new icon image owned by the window, numbered after the others.
    TImage *NewIconImage();
    // Frees an icon image the window owns; the panel that held it forgets it.
    void FreeIconImage(TImage *Image);
    // The icon images the window owns, in creation order.
    QList<TImage *> IconImages() const;
    // The number the panel models know an icon image by; NoIcon for any
    // other control.
    IconId IconIdOf(const QObject *image) const { return m_iconIds.value(image, NoIcon); }
    // The icon image numbered `id`, or nullptr.
    TImage *IconImageOf(IconId id) const;

    TPanelState ExtractedPanel{PanelKind::Extracted};
    TPanelState LibraryPanel{PanelKind::Library};
    TPanelState *CurrentPanel = &ExtractedPanel;
    TImage *SelectedIcon = nullptr;
    bool PopupOnIcon = false;

    TMsg *Msg1 = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createBrowserColumn();
    void createPanelColumns();
    void createHintBar();
    void createMenus();
    void createDialogs();
    void createFileDropTargets();
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QString &hint);
    bool isExtracted(const TPanelState *panel) const { return panel == &ExtractedPanel; }
    void switchCurrentPanel(TPanelState *panel);
    QLabel *captionLabel(const TPanelState &panel) const { return isExtracted(&panel) ? Label1 : Label2; }
    // Draws a panel's caption and scroll range as its model has them.
    void showCaption(const TPanelState &panel);
    // The end of a run of placements on the current panel, also when an error
    // ends it early: the caption and range count every icon placed, with
    // `last` the image placed last (nullptr: none).
    void endPlacements(TImage *last);
    // Icons whose record loads but cannot be drawn are counted as they are
    // placed and reported together: once at the end of the command that
    // placed them (before its error, if one ends it), or once after the
    // current event for any placed otherwise.
    void noteUndrawableIcon(const TIcon &icon);
    void reportUndrawableIcons();

    // The commands' work on files named by the caller. Opens (or adds) the
    // collection `fileName` on the current panel.
    void loadCollection(const QString &fileName, bool open);
    // Extraction into the extracted panel, afresh or added after what it
    // holds, with the commands' answer when nothing was found.
    void extractInto(const QStringList &paths, bool startAfresh);
    // Places the icons of `paths` on the current panel; whether any came.
    bool extractFiles(const QStringList &paths);
    QStringList selectedPaths() const;
    void showFolderOf(const QString &fileName);
    QStringList m_filesToOpen;

    bool m_activateAttached = true;
    // Whether the mask box's change event reaches ComboBox1Change: not while
    // a key is held in it, so typing filters nothing until Enter.
    bool m_maskChangeAttached = true;
    // Keys seen before the control that has the focus: F1 anywhere, and the
    // mask box's keys. True when the key is swallowed.
    bool previewKey(QObject *receiver, QKeyEvent *event);
    bool maskBoxKey(QKeyEvent *event);
    // The icon images by number, so in creation order, and the number of each.
    std::map<IconId, TImage *> m_iconImages;
    QHash<const QObject *, IconId> m_iconIds;
    IconId m_lastIconId = NoIcon;
    int m_undrawableIcons = 0;
    QString m_firstUndrawableReason;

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
    TImage *Image1 = nullptr;
    TScrollBox *ScrollBox1 = nullptr, *ScrollBox2 = nullptr;
    TBevel *Bevel1 = nullptr, *Bevel2 = nullptr;
    QMenu *PopupMenu1 = nullptr, *IconMenu = nullptr;
    std::unique_ptr<TColorDialog> ColorDialog1;
    std::unique_ptr<TSaveDialog> SaveDialog1, SaveDialog2;
    std::unique_ptr<TOpenDialog> OpenDialog1;
};

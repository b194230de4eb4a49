// Construction of the main window: every control at its place, both context
// menus and the dialogs.

#include "app/MainWindow.h"

#include "messages/MessageBoxes.h"
#include "platform/Machine.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "app/Artwork.h"
#include "app/IconPanelView.h"
#include "foldertree/FolderTree.h"
#include "foldertree/VolumeComboBox.h"
#include "filelist/FileListView.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>

#include <algorithm>

namespace {

// The mask box offers this as its first entry and the file list starts with it, so the two agree
// from the start. Patterns are parted by semicolons, and the "?" in "*.ic?" stands for one
// character, which takes in both .ico and .ics.
const QString DefaultMask = QStringLiteral("*.ic?;*.exe;*.dll;*.ocx;*.cpl");

// Makes a caption owned by `parent` and sized to its text. Plain text format keeps a caption with
// markup characters from being read as rich text.
QLabel *newLabel(QWidget *parent, const QString &name, QPoint at, const QString &caption, bool bold)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // The weight is set before adjustSize() below, because bold text is wider and would be cut off
    // if the label were measured in the normal weight.
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

// The order of the steps matters. The runs need the workspace, the menus are hung on views and a
// file list that createControls() makes, and bindWorkspace() sends the workspace's signals to
// those views.
MainWindow::MainWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(tr("Icons"));
    setWindowIcon(Artwork::ProgramIcon());
    // The window grows from its first size, which is also the smallest it
    // gets, so the window manager offers to maximise it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(DefaultSize);
    resize(DefaultSize);
    // The font is set before any control exists, so children inherit it and newLabel() measures
    // its captions in the size they are drawn with.
    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);

    Messages = new MessageBoxes(this);
    m_runs = std::make_unique<PanelRuns>(Work, IconLimits::ForMachine(PhysicalMemoryBytes()));
    bindRuns();
    createControls();
    // Sharper drawings of extracted icons come in after the first paint.
    Drawings.OnSharper = [this] {
        // The two views only need a repaint, since they draw from the shared drawings. The view
        // panel shows a bitmap of its own, so that has to be drawn anew, and only while it can be
        // seen.
        ExtractedView->IconsChanged();
        LibraryView->IconsChanged();
        if (ViewPanel->isVisible())
            drawViewedIcon();
    };
    createMenus();
    createDialogs();
    bindWorkspace();
    createWorkbench();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    restoreWindowPlace();

    // CatchingExceptions gives back a callable, which is called on the spot here. The handler
    // takes the question by reference, so it works on the sender's own object and not on a copy.
    if (PictaroApplication *application = PictaroApplication::instance())
        connect(application, &PictaroApplication::logoutAsked, this,
                [this](LogoutQuestion &question) { CatchingExceptions([&] { LogoutAsked(question); })(); });

    // The window sees every key first, wherever the focus is.
    qApp->installEventFilter(this);
}

// The list is matched by position, so a control added or moved here needs the same place in
// Controls. The menus are in it too, so it is complete only after createMenus() has run.
MainWindow::Controls MainWindow::controls() const
{
    return {ColumnSplitter, BrowserColumn, ExtractedColumn, LibraryColumn, HintBar, ViewPanel, VolumeBox, FolderBox,
            MaskBox, FileView, ViewImage, ViewSizeGroup, HelpButton, ExitButton, AboutButton, CloseViewButton,
            StopButton, ExtractedCaption, LibraryCaption, HintText, ProgressText, ExtractedView, LibraryView,
            FileMenu, IconMenu};
}

// The child widgets outlive this body: QWidget's destructor deletes them after the window's own
// members are gone. Whatever could call back into the window is therefore cut here, after
// WindowClosing() has run with everything still connected.
MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // An exception that leaves a destructor ends the program, so one from WindowClosing() goes to
    // the application's handler and the teardown below still takes place.
    try {
        WindowClosing();
    } catch (const std::exception &error) {
        PictaroApplication::handleException(error);
    }
    // Controls go on reporting while they are torn down (a focus leaving the
    // mask box, a list emptied); none of it may reach a window that is gone.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // These are std::function members and not signals, so the disconnects above do not reach them.
    // Each one captures this window, and assigning nullptr empties it.
    for (IconPanelView *view : {ExtractedView, LibraryView}) {
        view->OnBackgroundMouseMove = nullptr;
        view->OnIconMouseMove = nullptr;
        view->OnIconMouseDown = nullptr;
        view->OnIconClicked = nullptr;
        view->OnBackgroundMouseDown = nullptr;
        view->OnRubberBand = nullptr;
        view->OnKeyboardMenu = nullptr;
        view->OnKey = nullptr;
        view->OnFocusIn = nullptr;
    }
    unbindWorkbench();
    // The application object is no child of the window, so the loop over the children did not
    // cover its logout signal.
    if (PictaroApplication *application = PictaroApplication::instance())
        QObject::disconnect(application, nullptr, this, nullptr);
}

// The splitter comes first because both sides are put into it. The hint bar comes last because
// arrangeControls() does nothing until HintBar is set, so no half-built window is laid out.
void MainWindow::createControls()
{
    createColumnSplitter();
    createBrowserColumn();
    createPanelColumns();
    createHintBar();
    arrangeControls();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

// Each position is worked out from the window's present size and the fixed first layout, never
// from where a control stands now. Repeated calls therefore give the same result, and rounding
// does not add up over many resizes.
void MainWindow::arrangeControls()
{
    // Every control stands where the window's first size has it. What the
    // window grows by goes to the tree and the file list (height, in the
    // proportion they had) and to the two icon panels (width, shared); the
    // browser column is as wide as the user made it. A window smaller than
    // the first size (a small screen at a large scale) takes from the same.
    if (!HintBar)
        return;
    const int wider = width() - DefaultSize.width();
    const int taller = height() - DefaultSize.height();
    // The first layout has the tree 148 high and the list 232. With `taller` at 100 the tree gets
    // 14800 / 380, cut to 38, and the list gets the remaining 62, so no pixel is lost to the
    // division.
    const int treeTaller = taller * 148 / (148 + 232);
    // The limited width is used here but not written back to m_browserWidth, so a column squeezed
    // by a small window returns to the user's width when the window grows again.
    const int browserWidth = BrowserColumnWidth(m_browserWidth, width());
    const int browserWider = browserWidth - DefaultBrowserWidth;
    // With the window 101 wider and the browser 20 wider, 81 is left: 40 for the extracted panel
    // and 41 for the library. The value is negative when the browser grew by more than the window
    // did, and then both panels shrink.
    const int panelsWider = wider - browserWider;
    const int extractedWider = panelsWider / 2;
    const int libraryWider = panelsWider - extractedWider;

    ColumnSplitter->setGeometry(0, 0, width(), 450 + taller);
    // The two sizes add up to the full width because the handle takes none. setSizes() does not
    // emit splitterMoved, so this does not call back into arrangeControls().
    ColumnSplitter->setSizes({browserWidth, width() - browserWidth});
    BrowserColumn->resize(browserWidth, 450 + taller);
    VolumeBox->setGeometry(6, 6, 180 + browserWider, 19);
    FolderBox->setGeometry(6, 30, 180 + browserWider, 148 + treeTaller);
    // In the first layout the tree ends at 178, the mask box runs from 183 to 204 and the list
    // starts at 210. Moving the box and the list down by `treeTaller` keeps those gaps, and the
    // list always ends at 442 + `taller`, 8 above the column's bottom.
    MaskBox->setGeometry(6, 183 + treeTaller, 180 + browserWider, 21);
    FileView->setGeometry(6, 210 + treeTaller, 180 + browserWider, 232 + taller - treeTaller);
    // The view panel stays in the middle of the browser column.
    ViewPanel->move(52 + browserWider / 2, 106);

    ExtractedColumn->setGeometry(0, 0, 240 + extractedWider, 450 + taller);
    ExtractedView->setGeometry(6, 30, 229 + extractedWider, 412 + taller);
    // The library column starts where the extracted column ends, so the two touch and together are
    // 480 + `panelsWider` wide. Positions here count from PanelColumns, not from the window.
    LibraryColumn->setGeometry(240 + extractedWider, 0, 240 + libraryWider, 450 + taller);
    LibraryView->setGeometry(6, 30, 229 + libraryWider, 412 + taller);

    // The hint line runs the whole width, its buttons at its right end.
    HintBar->setGeometry(0, 450 + taller, 674 + wider, 31);
    // The hint line ends at 574, short of the help button at 585, but it runs across the stop
    // button's place at 555. The progress line ends at 546 and leaves room for that button, which
    // is why the two widths differ.
    HintText->setFixedSize(568 + wider, 13);
    ProgressText->setFixedSize(540 + wider, 13);
    StopButton->move(555 + wider, 3);
    HelpButton->move(585 + wider, 3);
    AboutButton->move(615 + wider, 3);
    ExitButton->move(645 + wider, 3);
}

// Limits the width the user asked for to what the window can give. It changes no state, so the
// wanted width stays with the caller.
int MainWindow::BrowserColumnWidth(int wanted, int windowWidth)
{
    // The panels keep room for two icons to a row each.
    constexpr int SmallestPanelColumn = 120;
    // In a window 674 wide, a wanted 500 becomes 674 - 240 = 434. The outer max lets the default
    // width win when the window is too narrow for both limits, and then the panels give way.
    // std::clamp would not do, as it needs the lower limit not to exceed the upper one.
    return std::max(DefaultBrowserWidth, std::min(wanted, windowWidth - 2 * SmallestPanelColumn));
}

void MainWindow::createColumnSplitter()
{
    // The browser column and the two panel columns sit side by side as the
    // design has them; the line between the browser and the panels can be
    // dragged to widen the browser, with no gap of its own.
    ColumnSplitter = new QSplitter(Qt::Horizontal, this);
    ColumnSplitter->setObjectName(QStringLiteral("ColumnSplitter"));
    // Qt lets the grab area of a handle this thin reach over its neighbours, so the line can still
    // be caught with the mouse.
    ColumnSplitter->setHandleWidth(0);
    ColumnSplitter->setChildrenCollapsible(false);
    // This is the splitter's first child for now. createBrowserColumn() later inserts the browser
    // at index 0, which moves the panels to the right-hand side.
    PanelColumns = new QWidget(ColumnSplitter);
    PanelColumns->setObjectName(QStringLiteral("PanelColumns"));
    // The position is the distance from the splitter's left edge, which is the browser's width.
    // arrangeControls() then limits it, so a drag that goes too far is set back at once.
    connect(ColumnSplitter, &QSplitter::splitterMoved, this, [this](int position) {
        m_browserWidth = position;
        arrangeControls();
    });
}

void MainWindow::createBrowserColumn()
{
    BrowserColumn = new BevelPanel(ColumnSplitter, QStringLiteral("BrowserColumn"), QRect(0, 0, 193, 450));
    // A widget created in a splitter is added at its end, so the column is put in front
    // explicitly. The stretch factors below count on that order: index 0, the browser, keeps its
    // width and index 1, the panels, takes the rest.
    ColumnSplitter->insertWidget(0, BrowserColumn);
    ColumnSplitter->setStretchFactor(0, 0);
    ColumnSplitter->setStretchFactor(1, 1);

    VolumeBox = new VolumeComboBox(BrowserColumn);
    VolumeBox->setObjectName(QStringLiteral("VolumeBox"));
    VolumeBox->setGeometry(6, 6, 180, 19);
    connect(VolumeBox, &VolumeComboBox::driveChanged, this, CatchingExceptions([this] { VolumeChosen(); }));

    FolderBox = new FolderTree(BrowserColumn);
    FolderBox->setObjectName(QStringLiteral("FolderBox"));
    FolderBox->setGeometry(6, 30, 180, 148);
    FolderBox->setIndentation(19);
    // The tree is given the volume box, so the box has to be created first.
    FolderBox->setVolumeBox(VolumeBox);
    connect(FolderBox, &FolderTree::directoryChanged, this, CatchingExceptions([this] { FolderChosen(); }));

    MaskBox = new QComboBox(BrowserColumn);
    MaskBox->setObjectName(QStringLiteral("MaskBox"));
    MaskBox->setGeometry(6, 183, 180, 21);
    // The box has a line edit only once it is editable, and both the completer setting and the
    // textEdited connection below need it. NoInsert keeps typed masks from piling up in the list
    // when Enter is pressed.
    MaskBox->setEditable(true);
    MaskBox->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the mask: completing "*" to the first entry
    // would apply that entry on Enter instead.
    MaskBox->setCompleter(nullptr);
    MaskBox->addItems({DefaultMask, QStringLiteral("*.*")});
    MaskBox->setCurrentIndex(0);
    // Only the user's own edits and picks change the mask; text the program
    // writes into the box does not.
    connect(MaskBox->lineEdit(), &QLineEdit::textEdited, this, CatchingExceptions([this] {
                // The flag is read when the signal arrives, so reacting to the box can be switched
                // off and on without touching the connections.
                if (m_maskChangeAttached)
                    MaskChosen();
            }));
    // `activated` is also sent when the user picks the entry that is already current, so picking
    // it again applies the mask again.
    connect(MaskBox, &QComboBox::activated, this, CatchingExceptions([this] {
                if (m_maskChangeAttached)
                    MaskChosen();
            }));

    FileView = new FileListView(BrowserColumn);
    FileView->setObjectName(QStringLiteral("FileView"));
    FileView->setGeometry(6, 210, 180, 232);
    // The list does not learn its first mask from the box, because filling the box fires neither
    // connection above. It is therefore set here, to the same value as the box's first entry.
    FileView->SetFileMask(DefaultMask);
    FileView->SetViewOptions(ViewOptionSet{ViewOption::ShowIcons});
    FileView->SetReadOnly(true);
    FileView->SetMultiSelect(true);
    FileView->SetShowColumnHeaders(false);
    // Without this policy the list does not send customContextMenuRequested, which createMenus()
    // uses to open the file menu.
    FileView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FileView, &FileListView::fileDoubleClicked, this,
            CatchingExceptions([this] { FileDoubleClicked(); }));
    connect(FileView, &FileListView::itemChanged, this, CatchingExceptions([this] { FileSelectionChanged(); }));

    // The view panel lies over the browser while it is shown.
    ViewPanel = new BevelPanel(BrowserColumn, QStringLiteral("ViewPanel"), QRect(52, 106, 88, 222), BevelPanel::LoweredInner, 3);
    // Later siblings are stacked above earlier ones, so the panel covers the tree and the list
    // because it is created after them. It has to be hidden explicitly, or it would appear
    // together with the window.
    ViewPanel->hide();
    ViewImage = new PictureView(ViewPanel, QStringLiteral("ViewImage"));
    // The picture starts at 32 x 32 to match the first size button, which is the one checked. With
    // Stretch on, a change of this widget's size alone changes the scale of what is shown.
    ViewImage->setGeometry(12, 12, 32, 32);
    ViewImage->Stretch = true;
    ViewImage->Transparent = true;

    auto *group = new QGroupBox(ViewPanel);
    group->setObjectName(QStringLiteral("ViewSizeGroup"));
    group->setGeometry(9, 78, 70, 105);
    // The number in each button's object name is its place in this list, so ViewSizeItem3 is 64 x
    // 64. Reordering the list changes which size a name stands for.
    const QStringList sizes = {tr("32 x 32"), tr("24 x 24"), tr("16 x 16"), tr("64 x 64")};
    for (int i = 0; i < sizes.size(); ++i) {
        auto *button = new QRadioButton(sizes[i], group);
        button->setObjectName(QStringLiteral("ViewSizeItem%1").arg(i));
        // The rows start at 8, 31, 54 and 77, so the last one ends at 97 inside the group's height
        // of 105. A fifth row would not fit.
        button->setGeometry(6, 8 + i * 23, 62, 20);
        button->setChecked(i == 0);
    }
    ViewSizeGroup = group;

    CloseViewButton = new GlyphButton(ViewPanel, QStringLiteral("CloseViewButton"), QRect(9, 189, 70, 22),
                                    Artwork::CloseGlyph(), tr("Close"));
    // The view panel is opened from the keyboard too, so it closes from it.
    CloseViewButton->setFocusPolicy(Qt::TabFocus);
    connect(CloseViewButton, &QToolButton::clicked, this,
            CatchingExceptions([this] { CloseViewPanel(); }));
    // `clicked` comes once for each choice of the user. `toggled` would come twice, for the button
    // going off and for the one going on, and also for changes made by the program.
    for (QRadioButton *item : group->findChildren<QRadioButton *>())
        connect(item, &QRadioButton::clicked, this, CatchingExceptions([this] { ViewSizeChosen(); }));
}

// Builds both columns and ties each one's view and caption to its IconPanel. bindWorkspace()
// reaches the views through these panels, so they must be filled in before it runs.
void MainWindow::createPanelColumns()
{
    ExtractedColumn = new BevelPanel(PanelColumns, QStringLiteral("ExtractedColumn"), QRect(0, 0, 240, 450));
    ExtractedCaption = newLabel(ExtractedColumn, QStringLiteral("ExtractedCaption"), QPoint(6, 9), EmptyPanelCaption(true), true);
    ExtractedView = createPanelView(ExtractedPanel, ExtractedColumn, QStringLiteral("ExtractedView"));
    ExtractedPanel.Caption = ExtractedCaption;

    LibraryColumn = new BevelPanel(PanelColumns, QStringLiteral("LibraryColumn"), QRect(240, 0, 240, 450));
    LibraryCaption = newLabel(LibraryColumn, QStringLiteral("LibraryCaption"), QPoint(6, 9), EmptyPanelCaption(false), true);
    LibraryView = createPanelView(LibraryPanel, LibraryColumn, QStringLiteral("LibraryView"));
    LibraryPanel.Caption = LibraryCaption;

    // The library column takes dropped icons on its panel, its label and its
    // icon area; the frame and the icons inside refuse them.
    const auto over = [this](QObject *, QObject *source, QPoint, bool &accept) { accept = LibraryAcceptsDrag(source); };
    // `over` runs while an icon is dragged and answers through its `accept` reference; `drop` runs
    // when it is let go. The same pair serves the column and the widgets lying on it, because
    // those cover parts of the column.
    const auto drop = CatchingExceptions([this](QObject *, QObject *, QPoint) { LibraryDragDrop(); });
    ControlDrag::MakeTarget(LibraryColumn, over, drop);
    ControlDrag::MakeTarget(LibraryCaption, over, drop);
    ControlDrag::MakeTarget(LibraryView, over, drop);
    ControlDrag::MakeTarget(LibraryView->viewport(), over, drop);
    // The refusal is set on the viewport, not on the view, because RefusesDropAt() expects
    // viewport positions.
    ControlDrag::RefuseDropsWhere(LibraryView->viewport(),
                                  [this](QPoint at) { return LibraryView->RefusesDropAt(at); });
    createFileDropTargets();
}

// Creates a view on the panel's model and routes its callbacks to this window. The view keeps a
// reference to the model and the callbacks keep the panel's address, so `panel` must neither move
// nor go away while the view lives.
IconPanelView *MainWindow::createPanelView(IconPanel &panel, QWidget *column, const QString &name)
{
    auto *view = new IconPanelView(column, name, QRect(6, 30, 229, 412), panel.Model, Drawings);
    panel.View = view;
    IconPanel *state = &panel;
    // Moving the mouse over a panel's background is enough to make it the current one; no click is
    // needed.
    view->OnBackgroundMouseMove = CatchingExceptions([this, state](QPoint) { switchCurrentPanel(state); });
    view->OnIconMouseMove = CatchingExceptions([this, view](IconId icon) { IconMouseMove(view, icon); });
    view->OnIconMouseDown = CatchingExceptions(
        [this, view](IconId icon, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos) {
            IconMouseDown(view, icon, button, modifiers, globalPos);
        });
    view->OnIconClicked = CatchingExceptions([this, view](IconId icon) { IconClicked(view, icon); });
    // A press on the background sets what a rubber band starts from. With Ctrl the present
    // selection is remembered and stays; without it the remembered list is empty, so the press
    // alone deselects everything in this panel.
    view->OnBackgroundMouseDown = CatchingExceptions([this, state](Qt::KeyboardModifiers modifiers) {
        switchCurrentPanel(state);
        const PanelKind kind = state->Model.Kind();
        m_selectionBeforeBand = modifiers & Qt::ControlModifier ? Work.Selection(kind) : std::vector<IconId>();
        Work.Select(kind, m_selectionBeforeBand);
    });
    view->OnRubberBand = CatchingExceptions([this, state](QRect band) { selectInBand(*state, band); });
    view->OnKeyboardMenu = CatchingExceptions([this, state] { openMenuAtCursor(*state); });
    // The view needs an answer, so the guarded part is an inner lambda that stores it. If
    // panelKey() throws, `taken` is still false and the key counts as not handled.
    view->OnKey = [this, state](QKeyEvent *event) {
        bool taken = false;
        CatchingExceptions([&] { taken = panelKey(*state, event); })();
        return taken;
    };
    view->OnFocusIn = CatchingExceptions([this, state] { switchCurrentPanel(state); });
    // Resizing the view, as arrangeControls() does, comes back here as a new number of columns, so
    // the panel follows the width its view has.
    view->OnWidthChanged = [this, state](int columns) { setPanelColumns(*state, columns); };
    return view;
}

void MainWindow::createHintBar()
{
    HintBar = new BevelPanel(this, QStringLiteral("HintBar"), QRect(0, 450, 674, 31));
    HintText = newLabel(HintBar, QStringLiteral("HintText"), QPoint(6, 9),
                        tr("Use right mouse button to reach program functions !"), true);
    // newLabel() shrank the label to its first text. The fixed size gives it the whole line, so
    // other texts fit without measuring it again.
    HintText->setFixedSize(568, 13);
    // While a run reads icons, its progress takes the hint line's place, with
    // a button that stops it.
    ProgressText = newLabel(HintBar, QStringLiteral("ProgressText"), QPoint(6, 9), QString(), false);
    // The label was made with an empty text and would have next to no width without a size of its
    // own.
    ProgressText->setFixedSize(540, 13);
    ProgressText->hide();
    StopButton = new GlyphButton(HintBar, QStringLiteral("StopButton"), QRect(555, 3, 25, 25),
                                  Artwork::CloseGlyph(), tr("Stop reading icons (Esc)"));
    StopButton->hide();
    connect(StopButton, &QToolButton::clicked, this, CatchingExceptions([this] { StopRuns(); }));
    HelpButton = new GlyphButton(HintBar, QStringLiteral("HelpButton"), QRect(585, 3, 25, 25),
                                    Artwork::HelpGlyph(), tr("Help ..."));
    AboutButton = new GlyphButton(HintBar, QStringLiteral("AboutButton"), QRect(615, 3, 25, 25),
                                    Artwork::AboutGlyph(), tr("About ..."));
    ExitButton = new GlyphButton(HintBar, QStringLiteral("ExitButton"), QRect(645, 3, 25, 25),
                                    Artwork::ExitGlyph(), tr("Exit program"));
    connect(HelpButton, &QToolButton::clicked, this, CatchingExceptions([this] { ShowHelp(); }));
    connect(AboutButton, &QToolButton::clicked, this, CatchingExceptions([this] { ShowAbout(); }));
    connect(ExitButton, &QToolButton::clicked, this, CatchingExceptions([this] { ExitProgram(); }));
}

// Adds one menu entry that calls `handler` on this window with exceptions caught. Handlers take no
// argument, so a command has to learn from the window's state what it acts on. The hint is also
// kept as a property, which stays as it is if the status tip is changed later.
QAction *MainWindow::addCommand(QMenu *menu, const QString &text, const QString &hint, void (MainWindow::*handler)())
{
    QAction *action = menu->addAction(text);
    action->setStatusTip(hint);
    action->setProperty(OwnHint, hint);
    connect(action, &QAction::triggered, this, CatchingExceptions([this, handler] { (this->*handler)(); }));
    return action;
}

// The actions are kept in m_commands so they can be reached after the menus are built. The file
// list and both views must exist already, since the menus are attached to them here.
void MainWindow::createMenus()
{
    Commands &c = m_commands;
    FileMenu = new QMenu(this);
    c.newCollection = addCommand(FileMenu, tr("&New collection"), tr("Extract icons and create a new collection"),
                                 &MainWindow::NewCollection);
    c.addIcons = addCommand(FileMenu, tr("&Add icons"), tr("Extract icons and add them to the current collection"),
                            &MainWindow::AddIcons);
    FileMenu->addSeparator();
    c.selectAllFiles = addCommand(FileMenu, tr("&Select all"), tr("Select all files"), &MainWindow::SelectAllFiles);
    c.unselectAllFiles = addCommand(FileMenu, tr("&Unselect all"), tr("Unselect all files"), &MainWindow::UnselectAllFiles);
    c.refreshFiles = addCommand(FileMenu, tr("&Refresh"), tr("Update file list box"), &MainWindow::RefreshFiles);
    FileMenu->addSeparator();
    c.fileMenuHelp = addCommand(FileMenu, tr("&Help ..."), tr("Help ..."), &MainWindow::ShowHelp);
    c.exit = addCommand(FileMenu, tr("&Exit"), tr("Exit program"), &MainWindow::ExitProgram);
    // A scroll area reports this position relative to its viewport, so the viewport has to do the
    // mapping. Mapping from the list itself would be off by its frame.
    connect(FileView, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { FileMenu->exec(FileView->viewport()->mapToGlobal(at)); });

    IconMenu = new QMenu(this);
    c.view = addCommand(IconMenu, tr("&View ..."), tr("View (stretched) icon ..."), &MainWindow::ViewIcon);
    c.removeIcon = addCommand(IconMenu, tr("&Remove Icon"), tr("Remove icon"), &MainWindow::RemoveIcon);
    c.moveToLibrary = addCommand(IconMenu, tr("&Move Icon to library"),
                                 tr("Move Icon to icon library - use also Drag && Drop"), &MainWindow::MoveIconToLibrary);
    c.copyToClipboard = addCommand(IconMenu, tr("&Copy Icon to clipboard"), tr("Copy icon to clipboard"),
                                   &MainWindow::CopyIconToClipboard);
    c.saveAsIco = addCommand(IconMenu, tr("Save Icon as *.&ICO ..."), tr("Save icon as ... icon"), &MainWindow::SaveIconAsIco);
    c.saveAsBmp = addCommand(IconMenu, tr("Save Icon as *.&BMP ..."), tr("Save icon as ... bitmap"), &MainWindow::SaveIconAsBmp);
    c.undo = addCommand(IconMenu, tr("&Undo"), tr("Undo the last change to the panels"), &MainWindow::Undo);
    // In a popup menu that hangs on no menu bar, this shows the key beside the text. The key
    // presses are served by the two window actions at the end of this method.
    c.undo->setShortcut(QKeySequence::Undo);
    c.redo = addCommand(IconMenu, tr("Re&do"), tr("Redo the change last undone"), &MainWindow::Redo);
    // The keys are spelled out because the standard redo key differs between platforms. Ctrl+Y
    // works as well, through `redoKeys` below.
    c.redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // This separator is kept because it marks where the commands on an icon, with undo and redo,
    // end and those on the whole collection begin.
    c.iconCommandsEnd = IconMenu->addSeparator();
    c.openCollection = addCommand(IconMenu, tr("&Open collection ..."), tr("Open another icon collection"),
                                  &MainWindow::OpenCollection);
    c.addCollection = addCommand(IconMenu, tr("&Add collection ..."),
                                 tr("Open another icon collection and add the icons to the current collection"),
                                 &MainWindow::AddCollection);
    c.saveCollection = addCommand(IconMenu, tr("&Save collection ..."), tr("Save all icons as an icon library"),
                                  &MainWindow::SaveCollection);
    c.clearCollection = addCommand(IconMenu, tr("Clear co&llection"), tr("Remove all icons"), &MainWindow::ClearCollection);
    IconMenu->addSeparator();
    c.backgroundColor = addCommand(IconMenu, tr("Backgro&und color ..."), tr("Select background color"),
                                   &MainWindow::ChooseBackgroundColor);
    c.defaultBackground = addCommand(IconMenu, tr("S&et default background"), tr("Set default background color"),
                                     &MainWindow::SetDefaultBackground);
    c.iconMenuHelp = addCommand(IconMenu, tr("&Help ..."), tr("Help ..."), &MainWindow::ShowHelp);
    // Both views open the same menu, so its commands cannot tell from the menu which panel it was
    // opened on.
    ExtractedView->PopupMenu = IconMenu;
    LibraryView->PopupMenu = IconMenu;

    // The keys work wherever the focus is in the window, also while the
    // menu's items are hidden; an editor with the focus keeps its own.
    auto *undoKeys = new QAction(this);
    undoKeys->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto *redoKeys = new QAction(this);
    redoKeys->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // An action's shortcut works only once the action is added to a widget; having the window as
    // its parent is not enough.
    for (QAction *keys : {undoKeys, redoKeys})
        addAction(keys);
    connect(undoKeys, &QAction::triggered, this, CatchingExceptions([this] { Undo(); }));
    connect(redoKeys, &QAction::triggered, this, CatchingExceptions([this] { Redo(); }));
    // m_menuOnIcon is read at the moment the menu opens, so it has to be set before the menu is
    // shown.
    connect(IconMenu, &QMenu::aboutToShow, this, CatchingExceptions([this] { PrepareIconMenu(m_menuOnIcon); }));
}

// Carries changes from the workspace to the screen: commands change `Work`, and its signals update
// the panels, the selection and the title. A change made before these connections exist does not
// reach the views by this way.
void MainWindow::bindWorkspace()
{
    connect(&Work, &Workspace::PanelChanged, this, [this](PanelKind kind) { panelChanged(panelOf(kind)); });
    connect(&Work, &Workspace::BackgroundChanged, this,
            [this](PanelKind kind, const QColor &color) { panelOf(kind).View->SetColor(color); });
    connect(&Work, &Workspace::IconsReleased, this, &MainWindow::forgetIcons);
    // The workspace owns the selection and the view gets a fresh copy to draw, so a selection set
    // only in the view would be replaced at the next change.
    connect(&Work, &Workspace::SelectionChanged, this,
            [this](PanelKind kind) { panelOf(kind).View->SetSelection(Work.Selection(kind)); });
    // An unnamed collection leaves the bare program title, without the dash. A name is appended
    // after " - ", and the title is built anew each time, so names do not pile up.
    connect(&Work, &Workspace::CollectionNameChanged, this, [this](const QString &name) {
        const QString title = PictaroApplication::title();
        setWindowTitle(name.isEmpty() ? title : title + QStringLiteral(" - ") + name);
    });
}

// The dialogs are created once and kept for the window's life, so each use starts from the same
// object with the settings given here.
void MainWindow::createDialogs()
{
    BackgroundColorDialog = std::make_unique<ColorDialog>();
    const QStringList collections{tr("Icon Collection (*.ics)"), tr("All files (*)")};
    SaveCollectionDialog = std::make_unique<FileDialog>(FileDialog::Save);
    SaveCollectionDialog->title = tr("Save Icon Collection as ...");
    // A name typed without an ending gets .ics, so the saved file is found again by the first
    // filter of the open dialog.
    SaveCollectionDialog->defaultSuffix = QStringLiteral("ics");
    SaveCollectionDialog->nameFilters = collections;
    SaveCollectionDialog->options = FileDialogOption::ConfirmOverwrite | FileDialogOption::PathMustExist;
    OpenCollectionDialog = std::make_unique<FileDialog>(FileDialog::Open);
    OpenCollectionDialog->title = tr("Open Icon Collection ...");
    OpenCollectionDialog->nameFilters = collections;
    OpenCollectionDialog->options = FileDialogOption::PathMustExist | FileDialogOption::FileMustExist;
    SaveIconDialog = std::make_unique<FileDialog>(FileDialog::Save);
    SaveIconDialog->title = tr("Save Icon as ...");
    // One filter covers both formats, as this dialog is not tied to either; no default suffix is
    // given here for the same reason.
    SaveIconDialog->nameFilters = {tr("Bitmap, Icon (*.bmp *.ico)")};
    SaveIconDialog->options = FileDialogOption::ConfirmOverwrite | FileDialogOption::PathMustExist;
    // This one asks for a folder instead of a file name, so it has neither filters nor a suffix.
    SaveIconsDialog = std::make_unique<FileDialog>(FileDialog::Folder);
    SaveIconsDialog->title = tr("Save the icons in the folder ...");
}

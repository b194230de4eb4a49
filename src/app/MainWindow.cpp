// Construction of the main window: every control at its place, both context
// menus and the dialogs.

#include "app/MainWindow.h"

#include "msg32/Msg.h"
#include "platform/Machine.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "app/Artwork.h"
#include "app/IconPanelView.h"
#include "dirbox/DirBox.h"
#include "dirbox/DriveComboBox.h"
#include "filebox/FileBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace {

const QString DefaultMask = QStringLiteral("*.ic?;*.exe;*.dll;*.ocx;*.cpl");

QLabel *newLabel(QWidget *parent, const QString &name, QPoint at, const QString &caption, bool bold)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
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

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Icons"));
    setWindowIcon(Artwork::ProgramIcon());
    // The window grows from its first size, which is also the smallest it
    // gets, so the window manager offers to maximise it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(DefaultSize);
    resize(DefaultSize);
    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);

    Msg1 = new TMsg(this);
    Limits = IconLimits::ForMachine(PhysicalMemoryBytes());
    createControls();
    // Sharper drawings of extracted icons come in after the first paint.
    Drawings.OnSharper = [this] {
        ExtractedView->IconsChanged();
        LibraryView->IconsChanged();
        if (Panel5->isVisible())
            drawViewedIcon();
    };
    createMenus();
    createDialogs();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    restoreWindowPlace();

    // The window sees every key first, wherever the focus is.
    qApp->installEventFilter(this);
    if (TApplication *application = Application())
        application->addForm(this);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    try {
        FormDestroy(this);
    } catch (const std::exception &error) {
        if (TApplication *application = Application())
            application->HandleException(this, error);
    }
    // Controls go on reporting while they are torn down (a focus leaving the
    // mask box, a list emptied); none of it may reach a window that is gone.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    FileBox1->OnChange = nullptr;
    FileBox1->OnDblClick = nullptr;
    DirectoryBox1->OnChangeDir = nullptr;
    DriveComboBox1->OnChange = nullptr;
    for (IconPanelView *view : {ExtractedView, LibraryView}) {
        view->OnBackgroundMouseMove = nullptr;
        view->OnIconMouseMove = nullptr;
        view->OnIconMouseDown = nullptr;
        view->OnKeyboardMenu = nullptr;
        view->OnKey = nullptr;
        view->OnFocusIn = nullptr;
    }
    if (TApplication *application = Application())
        application->OnHint = nullptr;
}

void TForm1::createControls()
{
    createBrowserColumn();
    createPanelColumns();
    createHintBar();
    arrangeControls();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

void TForm1::arrangeControls()
{
    // Every control stands where the window's first size has it, and what
    // the window grows by goes to the tree and the file list (height, in the
    // proportion they had) and to the two icon panels (width, shared).
    if (!Panel4)
        return;
    const int wider = std::max(0, width() - DefaultSize.width());
    const int taller = std::max(0, height() - DefaultSize.height());
    const int treeTaller = taller * 148 / (148 + 232);
    const int extractedWider = wider / 2;
    const int libraryWider = wider - extractedWider;

    Panel1->setGeometry(0, 0, 193, 450 + taller);
    DirectoryBox1->setGeometry(6, 30, 180, 148 + treeTaller);
    ComboBox1->setGeometry(6, 183 + treeTaller, 180, 21);
    FileBox1->setGeometry(6, 210 + treeTaller, FileBox1->width(), 232 + taller - treeTaller);

    Panel2->setGeometry(193, 0, 240 + extractedWider, 450 + taller);
    ExtractedView->setGeometry(6, 30, 229 + extractedWider, 412 + taller);
    Panel3->setGeometry(433 + extractedWider, 0, 240 + libraryWider, 450 + taller);
    LibraryView->setGeometry(6, 30, 229 + libraryWider, 412 + taller);

    // The hint line runs the whole width, its buttons at its right end.
    Panel4->setGeometry(0, 450 + taller, 674 + wider, 31);
    HintText->setFixedSize(568 + wider, 13);
    ProgressText->setFixedSize(540 + wider, 13);
    StopButton->move(555 + wider, 3);
    SpeedButton1->move(585 + wider, 3);
    SpeedButton3->move(615 + wider, 3);
    SpeedButton2->move(645 + wider, 3);
}

void TForm1::createBrowserColumn()
{
    Panel1 = new TPanel(this, QStringLiteral("Panel1"), QRect(0, 0, 193, 450));

    DriveComboBox1 = new TDriveComboBox(Panel1);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(6, 6, 180, 19);
    DriveComboBox1->OnChange = [this](QObject *sender) { DriveComboBox1Change(sender); };

    DirectoryBox1 = new TDirectoryBox(Panel1);
    DirectoryBox1->setObjectName(QStringLiteral("DirectoryBox1"));
    DirectoryBox1->setGeometry(6, 30, 180, 148);
    DirectoryBox1->setIndentation(19);
    DirectoryBox1->setDriveComboBox(DriveComboBox1);
    DirectoryBox1->OnChangeDir = [this](QObject *sender) { DirectoryBox1ChangeDir(sender); };

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(6, 183, 180, 21);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the mask: completing "*" to the first entry
    // would apply that entry on Enter instead.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->addItems({DefaultMask, QStringLiteral("*.*")});
    ComboBox1->setCurrentIndex(0);
    // Only the user's own edits and picks change the mask; text the program
    // writes into the box does not.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, Guarded(this, [this] {
                if (m_maskChangeAttached)
                    ComboBox1Change(ComboBox1);
            }));
    connect(ComboBox1, &QComboBox::activated, this, Guarded(this, [this] {
                if (m_maskChangeAttached)
                    ComboBox1Change(ComboBox1);
            }));

    FileBox1 = new TFileBox(Panel1);
    FileBox1->setObjectName(QStringLiteral("FileBox1"));
    FileBox1->setGeometry(6, 210, 180, 232);
    FileBox1->SetFileMask(DefaultMask);
    FileBox1->SetViewOptions(TViewOptions{fbShowIcons});
    FileBox1->SetReadOnly(true);
    FileBox1->SetMultiSelect(true);
    FileBox1->SetShowColumnHeaders(false);
    FileBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    FileBox1->OnDblClick = [this](QObject *sender) { FileBox1DblClick(sender); };
    FileBox1->OnChange = [this](QObject *sender, TListItem *, TItemChange) { FileBox1Change(sender); };

    // The view panel lies over the browser while it is shown.
    Panel5 = new TPanel(Panel1, QStringLiteral("Panel5"), QRect(52, 106, 88, 222), TPanel::LoweredInner, 3);
    Panel5->hide();
    ViewImage = new TImage(Panel5, QStringLiteral("ViewImage"));
    ViewImage->setGeometry(12, 12, 32, 32);
    ViewImage->Stretch = true;
    ViewImage->Transparent = true;

    auto *group = new QGroupBox(Panel5);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    group->setGeometry(9, 78, 70, 105);
    const QStringList sizes = {tr("32 x 32"), tr("24 x 24"), tr("16 x 16"), tr("64 x 64")};
    for (int i = 0; i < sizes.size(); ++i) {
        auto *button = new QRadioButton(sizes[i], group);
        button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        button->setGeometry(6, 8 + i * 23, 62, 20);
        button->setChecked(i == 0);
    }
    RadioGroup1 = group;

    SpeedButton4 = new TSpeedButton(Panel5, QStringLiteral("SpeedButton4"), QRect(9, 189, 70, 22),
                                    Artwork::CloseGlyph(), tr("Close"));
    // The view panel is opened from the keyboard too, so it closes from it.
    SpeedButton4->setFocusPolicy(Qt::TabFocus);
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded(this, [this] { SpeedButton4Click(SpeedButton4); }));
    for (QRadioButton *item : group->findChildren<QRadioButton *>())
        connect(item, &QRadioButton::clicked, this, Guarded(this, [this] { RadioGroup1Click(RadioGroup1); }));
}

void TForm1::createPanelColumns()
{
    Panel2 = new TPanel(this, QStringLiteral("Panel2"), QRect(193, 0, 240, 450));
    Label1 = newLabel(Panel2, QStringLiteral("Label1"), QPoint(6, 9), EmptyPanelCaption(true), true);
    ExtractedView = createPanelView(ExtractedPanel, Panel2, QStringLiteral("ExtractedView"));
    ExtractedPanel.Caption = Label1;

    Panel3 = new TPanel(this, QStringLiteral("Panel3"), QRect(433, 0, 240, 450));
    Label2 = newLabel(Panel3, QStringLiteral("Label2"), QPoint(6, 9), EmptyPanelCaption(false), true);
    LibraryView = createPanelView(LibraryPanel, Panel3, QStringLiteral("LibraryView"));
    LibraryPanel.Caption = Label2;

    // The library column takes dropped icons on its panel, its label and its
    // icon area; the frame and the icons inside refuse them.
    const auto over = [this](QObject *sender, QObject *source, QPoint at, bool &accept) {
        ScrollBox2DragOver(sender, source, at, accept);
    };
    const auto drop = Guarded(this, [this](QObject *sender, QObject *source, QPoint at) {
        ScrollBox2DragDrop(sender, source, at);
    });
    ControlDrag::MakeTarget(Panel3, over, drop);
    ControlDrag::MakeTarget(Label2, over, drop);
    ControlDrag::MakeTarget(LibraryView, over, drop);
    ControlDrag::MakeTarget(LibraryView->viewport(), over, drop);
    ControlDrag::RefuseDropsWhere(LibraryView->viewport(),
                                  [this](QPoint at) { return LibraryView->RefusesDropAt(at); });
    createFileDropTargets();
}

IconPanelView *TForm1::createPanelView(TPanelState &panel, QWidget *column, const QString &name)
{
    auto *view = new IconPanelView(column, name, QRect(6, 30, 229, 412), panel.Model, Drawings);
    panel.View = view;
    TPanelState *state = &panel;
    view->OnBackgroundMouseMove = Guarded(this, [this, state](QPoint at) {
        if (state == &ExtractedPanel)
            ScrollBox1MouseMove(state->View, at);
        else
            ScrollBox2MouseMove(state->View, at);
    });
    view->OnIconMouseMove = Guarded(this, [this, view](IconId icon) { Image1MouseMove(view, icon); });
    view->OnIconMouseDown = Guarded(this, [this, view](IconId icon, Qt::MouseButton button) {
        Image1MouseDown(view, icon, button);
    });
    view->OnKeyboardMenu = Guarded(this, [this, state] { openMenuAtCursor(*state); });
    view->OnKey = [this, state](QKeyEvent *event) {
        bool taken = false;
        Guarded(this, [&] { taken = panelKey(*state, event); })();
        return taken;
    };
    view->OnFocusIn = Guarded(this, [this, state] { switchCurrentPanel(state); });
    view->OnWidthChanged = [this, state](int columns) { setPanelColumns(*state, columns); };
    return view;
}

void TForm1::createHintBar()
{
    Panel4 = new TPanel(this, QStringLiteral("Panel4"), QRect(0, 450, 674, 31));
    HintText = newLabel(Panel4, QStringLiteral("HintText"), QPoint(6, 9),
                        tr("Use right mouse button to reach program functions !"), true);
    HintText->setFixedSize(568, 13);
    // While a run reads icons, its progress takes the hint line's place, with
    // a button that stops it.
    ProgressText = newLabel(Panel4, QStringLiteral("ProgressText"), QPoint(6, 9), QString(), false);
    ProgressText->setFixedSize(540, 13);
    ProgressText->hide();
    StopButton = new TSpeedButton(Panel4, QStringLiteral("StopButton"), QRect(555, 3, 25, 25),
                                  Artwork::CloseGlyph(), tr("Stop reading icons (Esc)"));
    StopButton->hide();
    connect(StopButton, &QToolButton::clicked, this, Guarded(this, [this] { StopRuns(); }));
    SpeedButton1 = new TSpeedButton(Panel4, QStringLiteral("SpeedButton1"), QRect(585, 3, 25, 25),
                                    Artwork::HelpGlyph(), tr("Help ..."));
    SpeedButton3 = new TSpeedButton(Panel4, QStringLiteral("SpeedButton3"), QRect(615, 3, 25, 25),
                                    Artwork::AboutGlyph(), tr("About ..."));
    SpeedButton2 = new TSpeedButton(Panel4, QStringLiteral("SpeedButton2"), QRect(645, 3, 25, 25),
                                    Artwork::ExitGlyph(), tr("Exit program"));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, [this] { HelpBtnClick(SpeedButton1); }));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, [this] { SpeedButton3Click(SpeedButton3); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded(this, [this] { Close1Click(SpeedButton2); }));
}

QAction *TForm1::addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QString &hint)
{
    if (caption == QLatin1String("-")) {
        QAction *separator = menu->addSeparator();
        separator->setObjectName(name);
        return separator;
    }
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setStatusTip(hint);
    item->setProperty(OwnHint, hint);
    return item;
}

void TForm1::createMenus()
{
    auto onClick = [this](const char *name, void (TForm1::*handler)(QObject *)) {
        QAction *item = MenuItem(name);
        connect(item, &QAction::triggered, this, Guarded(this, [this, item, handler] { (this->*handler)(item); }));
    };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    struct Item {
        const char *name;
        const char *caption;
        const char *hint;
    };
    const Item fileItems[] = {
        {"New1", QT_TR_NOOP("&New collection"), QT_TR_NOOP("Extract icons and create a new collection")},
        {"Add1", QT_TR_NOOP("&Add icons"), QT_TR_NOOP("Extract icons and add them to the current collection")},
        {"N3", "-", ""},
        {"Selectall1", QT_TR_NOOP("&Select all"), QT_TR_NOOP("Select all files")},
        {"Unselectall1", QT_TR_NOOP("&Unselect all"), QT_TR_NOOP("Unselect all files")},
        {"Refresh1", QT_TR_NOOP("&Refresh"), QT_TR_NOOP("Update file list box")},
        {"N4", "-", ""},
        {"Help1", QT_TR_NOOP("&Help ..."), QT_TR_NOOP("Help ...")},
        {"Close1", QT_TR_NOOP("&Exit"), QT_TR_NOOP("Exit program")},
    };
    for (const Item &item : fileItems)
        addMenuItem(PopupMenu1, QString::fromLatin1(item.name), tr(item.caption), tr(item.hint));
    connect(FileBox1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu1->exec(FileBox1->viewport()->mapToGlobal(at)); });


    IconMenu = new QMenu(this);
    IconMenu->setObjectName(QStringLiteral("IconMenu"));
    const Item iconItems[] = {
        {"View1", QT_TR_NOOP("&View ..."), QT_TR_NOOP("View (stretched) icon ...")},
        {"Hide1", QT_TR_NOOP("&Remove Icon"), QT_TR_NOOP("Remove icon")},
        {"MoveIcontolibrary1", QT_TR_NOOP("&Move Icon to library"),
         QT_TR_NOOP("Move Icon to icon library - use also Drag && Drop")},
        {"Copytoclipboard1", QT_TR_NOOP("&Copy Icon to clipboard"), QT_TR_NOOP("Copy icon to clipboard")},
        {"Saveas1", QT_TR_NOOP("Save Icon as *.&ICO ..."), QT_TR_NOOP("Save icon as ... icon")},
        {"SaveIconasBMP1", QT_TR_NOOP("Save Icon as *.&BMP ..."), QT_TR_NOOP("Save icon as ... bitmap")},
        {"N1", "-", ""},
        {"Openlibrary1", QT_TR_NOOP("&Open collection ..."), QT_TR_NOOP("Open another icon collection")},
        {"Addcollection1", QT_TR_NOOP("&Add collection ..."),
         QT_TR_NOOP("Open another icon collection and add the icons to the current collection")},
        {"Savelibraryas1", QT_TR_NOOP("&Save collection ..."), QT_TR_NOOP("Save all icons as an icon library")},
        {"Clearlibrary1", QT_TR_NOOP("Clear co&llection"), QT_TR_NOOP("Remove all icons")},
        {"N2", "-", ""},
        {"Setbackgroundcolor1", QT_TR_NOOP("Backgro&und color ..."), QT_TR_NOOP("Select background color")},
        {"Setdefaultcolor", QT_TR_NOOP("S&et default background"), QT_TR_NOOP("Set default background color")},
        {"Help2", QT_TR_NOOP("&Help ..."), QT_TR_NOOP("Help ...")},
    };
    for (const Item &item : iconItems)
        addMenuItem(IconMenu, QString::fromLatin1(item.name), tr(item.caption), tr(item.hint));
    ExtractedView->PopupMenu = IconMenu;
    LibraryView->PopupMenu = IconMenu;

    onClick("New1", &TForm1::New1Click);
    onClick("Add1", &TForm1::Add1Click);
    onClick("Selectall1", &TForm1::Selectall1Click);
    onClick("Unselectall1", &TForm1::Unselectall1Click);
    onClick("Refresh1", &TForm1::Refresh1Click);
    onClick("Help1", &TForm1::HelpBtnClick);
    onClick("Close1", &TForm1::Close1Click);
    onClick("Help2", &TForm1::HelpBtnClick);
    onClick("Clearlibrary1", &TForm1::Clearlibrary1Click);
    onClick("View1", &TForm1::View1Click);
    onClick("Hide1", &TForm1::Hide1Click);
    onClick("MoveIcontolibrary1", &TForm1::MoveIcontolibrary1Click);
    onClick("Setbackgroundcolor1", &TForm1::Setbackgroundcolor1Click);
    onClick("Setdefaultcolor", &TForm1::SetdefaultcolorClick);
    onClick("Openlibrary1", &TForm1::Openlibrary1Click);
    onClick("Addcollection1", &TForm1::Addcollection1Click);
    onClick("Savelibraryas1", &TForm1::Savelibraryas1Click);
    onClick("Saveas1", &TForm1::Saveas1Click);
    onClick("SaveIconasBMP1", &TForm1::SaveIconasBMP1Click);
    onClick("Copytoclipboard1", &TForm1::Copytoclipboard1Click);
    connect(IconMenu, &QMenu::aboutToShow, this, Guarded(this, [this] { IconMenuPopup(IconMenu); }));
}

QAction *TForm1::MenuItem(const char *name) const
{
    QMenu *menus[] = {IconMenu, PopupMenu1};
    for (QMenu *menu : menus)
        if (auto *item = menu->findChild<QAction *>(QString::fromLatin1(name)))
            return item;
    return nullptr;
}

void TForm1::createDialogs()
{
    ColorDialog1 = std::make_unique<TColorDialog>();
    SaveDialog1 = std::make_unique<TSaveDialog>();
    SaveDialog1->Title = tr("Save Icon Collection as ...");
    SaveDialog1->DefaultExt = QStringLiteral("ics");
    SaveDialog1->Filter = tr("Icon Collection (*.ics)|*.ics|All files (*.*)|*.*");
    SaveDialog1->Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist;
    OpenDialog1 = std::make_unique<TOpenDialog>();
    OpenDialog1->Title = tr("Open Icon Collection ...");
    OpenDialog1->Filter = tr("Icon Collection (*.ics)|*.ics|All files (*.*)|*.*");
    OpenDialog1->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist;
    SaveDialog2 = std::make_unique<TSaveDialog>();
    SaveDialog2->Title = tr("Save Icon as ...");
    SaveDialog2->Filter = tr("Bitmap, Icon (*.bmp;*.ico)|*.bmp;*.ico");
    SaveDialog2->Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist;
}

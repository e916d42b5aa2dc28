#include "Unit1.h"

#include "AppIcon.h"
#include "ButtonTabsStyle.h"
#include "CarrierLines.h"
#include "DefaultButtonRule.h"
#include "FixedSizeGuard.h"
#include "FormFonts.h"
#include "Shell.h"
#include "Utf16.h"
#include "tavelnor_config.h"
#include "ui_Unit1.h"

#include "FixedTexts.h"
#include "Lookups.h"
#include "PlateTable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

QString SoftName;
QString SoftCode;

TForm1::TForm1(QWidget *parent) : QWidget(parent), m_ui(new Ui::TForm1)
{
    m_ui->setupUi(this);
    StatusBar1 = m_ui->StatusBar1;
    Button1 = m_ui->Button1;
    Edit_SoftVer = m_ui->Edit_SoftVer;
    // The release is a build setting, shared with the package and the desktop metadata.
    Edit_SoftVer->setText(QStringLiteral(TAVELNOR_RELEASE));
    Button2 = m_ui->Button2;
    PageControl1 = m_ui->PageControl1;
    TabSheet1 = m_ui->TabSheet1;
    TabSheet2 = m_ui->TabSheet2;
    Label1 = m_ui->Label1;
    GroupBox1 = m_ui->GroupBox1;
    ComboBox1 = m_ui->ComboBox1;
    Button3 = m_ui->Button3;
    Edit1 = m_ui->Edit1;
    Memo_Data = m_ui->Memo_Data;
    Edit2 = m_ui->Edit2;
    Button4 = m_ui->Button4;
    GroupBox2 = m_ui->GroupBox2;
    Memo_show = m_ui->Memo_show;
    Label2 = m_ui->Label2;
    Label3 = m_ui->Label3;

    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(appIcon());
    // Some desktops maximise a fixed-size window all the same; it goes back to its size.
    FixedSizeGuard::keep(this);

    // The status bar's one panel (before the fonts, so that it takes the form's).
    m_statusPanel = new QLabel(StatusBar1);
    m_statusPanel->setObjectName(QStringLiteral("StatusBar1_Panel0"));
    m_statusPanel->setMinimumWidth(50);
    StatusBar1->addWidget(m_statusPanel, 1);
    FormFonts::apply(this);

    fillCarrier();
    for (std::u16string_view province : lookup::PlateTable::provinces())
        ComboBox1->addItem(toQString(province));
    ComboBox1->setCurrentIndex(0);
    // Like the two boxes, the chooser's text field keeps whatever is typed or pasted whole.
    ComboBox1->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // Its items are single characters, so completion adds nothing; and Qt's inline completer
    // misses pasted text, so Enter over a selection would put back the last completion.
    ComboBox1->setCompleter(nullptr);

    ButtonTabsStyle::apply(PageControl1);
    Label1->setText(AboutText());
    FormFonts::fitLabels(this);
    PageControl1->setCurrentWidget(TabSheet1);

    m_defaultButtons = new DefaultButtonRule(this);
    // Enter in the place box answers the place typed there, even when the plate row's button
    // is marked too: running the plate query from there would answer another question.
    m_defaultButtons->setFieldButton(Edit2, Button4);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);

    setUpKeyboard();
    Button1->setFocus();
    FormCreate();
}

TForm1::~TForm1()
{
    SoftName.clear();
    SoftCode.clear();
    delete m_ui;
}

QString TForm1::UpdateBaseAddress()
{
    return QStringLiteral(TAVELNOR_UPDATE_BASE);
}

QString TForm1::AboutText()
{
    return QStringLiteral(TAVELNOR_MAKER_NAME " " TAVELNOR_MAKER_HOST) + toQString(lookup::AboutWords);
}

void TForm1::setUpKeyboard()
{
    // The page control hands its focus to its tab bar, so the bar itself takes the page
    // control's place in the tab order (Qt would otherwise leave it where it was created).
    QWidget *order[] = {Button1, Edit_SoftVer, Button2,  PageControl1->tabBar(), ComboBox1, Button3, Edit1,
                        Edit2,   Button4,      Memo_show};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Only the bar takes the focus: the page control would pass it on to the bar again.
    const Qt::FocusPolicy barPolicy = PageControl1->tabBar()->focusPolicy();
    PageControl1->setFocusProxy(nullptr);
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(barPolicy);
    PageControl1->tabBar()->setAccessibleName(PageControl1->accessibleName());
    PageControl1->tabBar()->setAccessibleDescription(PageControl1->accessibleDescription());
}

void TForm1::fillCarrier()
{
    // One block per table line: joined with line breaks, no trailing one.
    QString text;
    text.reserve(8192);
    for (std::size_t i = 0; i < lookup::PlateTable::lineCount(); ++i) {
        if (i)
            text += QLatin1Char('\n');
        text += toQString(lookup::PlateTable::line(i));
    }
    // Straight into the document: the box is never shown or edited, so the editor's set-up
    // for new content (cursor, selection, character format, scroll bars) would be work for nothing.
    Memo_Data->document()->setPlainText(text);
}

void TForm1::FormCreate()
{
    SoftCode = QStringLiteral(TAVELNOR_PRODUCT_CODE);
    SoftName = QStringLiteral(TAVELNOR_PRODUCT_NAME);
    setWindowTitle(SoftName + Edit_SoftVer->text());
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), SoftName);
    m_statusPanel->setText(toQString(lookup::StatusWords) +
                           QString::number(CarrierLines(*Memo_Data).count()) + QLatin1Char(' ') +
                           Edit_SoftVer->text());
}

void TForm1::Button1Click()
{
    close();
}

void TForm1::Button2Click()
{
    Shell::openAddress(UpdateBaseAddress() + SoftCode + Edit_SoftVer->text());
}

void TForm1::Button3Click()
{
    Memo_show->clear();
    runQuery(lookup::plateSearchText(toView(ComboBox1->currentText()), toView(Edit1->text())));
}

void TForm1::Button4Click()
{
    Memo_show->clear();
    runQuery(lookup::placeSearchText(toView(Edit2->text())));
}

void TForm1::runQuery(std::u16string_view search)
{
    // Each match goes into the box as its own line the moment it is found. One edit block
    // keeps the box from laying out every line on the way; it lays out what it shows.
    // The answer is not the user's edit, so it is no undo step: Ctrl+Z must not wipe it.
    // Edits the user then makes in the box are undoable again.
    QTextDocument *document = Memo_show->document();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.beginEditBlock();
    auto append = [&end](const QString &line) {
        if (!end.atStart())
            end.insertBlock();
        end.insertText(line);
    };
    const std::size_t found = lookup::scanLines(search, CarrierLines(*Memo_Data),
                                                [&append](const CarrierLine &line) { append(line.text()); });
    if (found == 0)
        append(toQString(lookup::NoResultText));
    end.endEditBlock();
    document->setUndoRedoEnabled(true);
    // The answer is read from its first line.
    Memo_show->moveCursor(QTextCursor::Start);
}

void TForm1::Edit2DblClick()
{
    Edit2->clear();
}

void TForm1::Edit1DblClick()
{
    Edit1->clear();
}

void TForm1::Edit1Change()
{
    m_defaultButtons->mark(Button3);
}

void TForm1::Edit2Change()
{
    m_defaultButtons->mark(Button4);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Edit1) {
            Edit1DblClick();
            return true;
        }
        if (watched == Edit2) {
            Edit2DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    // Focus is shown from the start, not only after the first Tab: Enter presses the focused
    // control, 退出 at start, so the user must see which one that is. (Showing a window
    // clears this, so it is set here.)
    setAttribute(Qt::WA_KeyboardFocusChange);
    // Centred on the desktop the first time it is shown.
    if (!m_placed) {
        m_placed = true;
        if (QScreen *screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

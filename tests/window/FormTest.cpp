// The main window as defined: every control's kind, place, size, caption and font, the tab
// order, the table's carrier, the identity texts, the update address, the dark style.
#include "ButtonTabsStyle.h"
#include "FormFonts.h"
#include "StyleManager.h"
#include "Unit1.h"
#include "UrlCatcher.h"
#include "Utf16.h"
#include "tavelnor_config.h"

#include "Lookups.h"
#include "PlateTable.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

// The maker's host is a build setting; the rest of the About text is as the user reads it.
const QString kHost = QStringLiteral(TAVELNOR_MAKER_HOST);
const QString kRelease = QStringLiteral(TAVELNOR_EXPECTED_RELEASE);
const QString kAboutText = QStringLiteral("Mirekton ") + kHost + QStringLiteral("      我为人人 人人为我");

QString text(const QWidget *w)
{
    if (auto *b = qobject_cast<const QPushButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return m->toPlainText();
    return {};
}

// The logical parent: a page's parent is its page control, not Qt's inner stack.
QString parentName(const QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QTabWidget *>(p) || !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    }
    return {};
}

// What a screen reader says for a control: the labels that label it (a group box's title only
// groups), then its name unless that only repeats its value. On Linux Qt names a combo box by
// its value and leaves what it is to a label.
QString spokenName(QAccessibleInterface *a)
{
    QStringList words;
    for (const auto &[other, relation] : a->relations(QAccessible::Label)) {
        if (qobject_cast<QLabel *>(other->object()))
            words << other->text(QAccessible::Name);
    }
    const QString name = a->text(QAccessible::Name);
    if (!name.isEmpty() && name != a->text(QAccessible::Value) && !words.contains(name))
        words << name;
    return words.join(QLatin1Char(' '));
}

// Where each label placed by hand ends up, measured on the faces these suites meet (on Linux's
// offscreen platform at 100, 150 and 200 %, and under Wine). Where the face has 宋体's metrics
// (AR PL UMing CN under FreeType, at every scale: sizes are logical) a label keeps its designed
// size; a wider or taller face grows it, up to its parent's edge.
const struct
{
    const char *label;
    int pixels;
} kLabelFaces[] = {{"Label1", 13}, {"Label1", 16}, {"Label2", 19},
                   {"Label3", 19}, {"Label3", 21}, {"Label3", 40}};

struct LabelSizes
{
    const char *family;
    const char *platform;
    qreal scale;
    QSize sizes[std::size(kLabelFaces)]; // in the order of kLabelFaces
};

const LabelSizes kLabelSizes[] = {
    {"AR PL UMing CN", "offscreen", 1, {{126, 39}, {126, 61}, {57, 19}, {382, 19}, {410, 19}, {466, 19}}},
    {"AR PL UMing CN", "offscreen", 1.5, {{126, 39}, {126, 61}, {57, 19}, {382, 19}, {410, 19}, {466, 19}}},
    {"AR PL UMing CN", "offscreen", 2, {{126, 39}, {126, 61}, {57, 19}, {382, 19}, {410, 19}, {466, 19}}},
    // Wine's GDI draws the face wider and taller: 20 pixels a character at 19, 14 a line at 13.
    {"AR PL UMing CN", "windows", 1, {{126, 42}, {126, 64}, {60, 19}, {390, 19}, {429, 19}, {466, 19}}},
};

// The size measured for this label at this pixel size in the face, platform and scale in use;
// an empty size where none was measured.
QSize measuredLabelSize(const QLabel *label, int pixels)
{
    const QString family = QFontInfo(label->font()).family();
    const qreal scale = label->devicePixelRatioF();
    for (const LabelSizes &row : kLabelSizes) {
        if (family != QLatin1String(row.family) ||
            QGuiApplication::platformName() != QLatin1String(row.platform) ||
            !qFuzzyCompare(scale, row.scale))
            continue;
        for (std::size_t i = 0; i < std::size(kLabelFaces); ++i) {
            if (label->objectName() == QLatin1String(kLabelFaces[i].label) && pixels == kLabelFaces[i].pixels)
                return row.sizes[i];
        }
    }
    return {};
}

QByteArray unmeasured(const QLabel *label, int pixels)
{
    return QStringLiteral("no size measured for %1 at %2 px in %3 on %4 at scale %5")
        .arg(label->objectName())
        .arg(pixels)
        .arg(QFontInfo(label->font()).family(), QGuiApplication::platformName())
        .arg(label->devicePixelRatioF())
        .toUtf8();
}

} // namespace

class FormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void creationOrder();
    void windowIsFixedSizeWithoutMaximise();
    void windowIsCentredWhenFirstShown();
    void hiddenControlsAreNeverVisible();
    void tabOrderAndFirstFocus();
    void carrierHoldsTheTableExactly();
    void provinceList();
    void identityTexts();
    void updateButtonOpensTheAddressEachTimeAndChangesNothing();
    void aboutText();
    void fontsAreSongStyleCjkAtTheirHeights();
    void labelsGrowToAWiderFaceAndNoFurther_data();
    void labelsGrowToAWiderFaceAndNoFurther();
    void darkPaletteReachesEveryControl();
    void selectedTabLooksPressedAndFocusLooksLikeFocus();
    void styleNamesIgnoreCase();
    void missingStyleShowsAnErrorBoxAndTheWindowStillWorks();
    void closingEndsTheEventLoop();
    void focusableControlsHaveChineseAccessibleNames();
    void drawnAtTheScreensResolution();

private:
    std::unique_ptr<TForm1> m_form;
};

void FormTest::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Tavelnor"));
    QVERIFY(StyleManager::trySetStyle(QStringLiteral("TabletDark")));
}

void FormTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void FormTest::cleanup()
{
    m_form.reset();
}

void FormTest::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");

    auto row = [](const char *name, const char *kind, const char *parent, QRect geometry,
                  const QString &caption, int pixels) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(parent) << geometry << caption
                            << pixels;
    };
    row("StatusBar1", "QStatusBar", "Form1", {0, 488, 506, 19}, {}, 13);
    row("Button1", "QPushButton", "Form1", {407, 454, 75, 25}, QStringLiteral("退出"), 13);
    row("Edit_SoftVer", "QLineEdit", "Form1", {8, 462, 121, 21}, kRelease, 13);
    row("Button2", "QPushButton", "Form1", {317, 454, 75, 25}, QStringLiteral("软件更新"), 13);
    row("PageControl1", "QTabWidget", "Form1", {0, 0, 506, 452}, {}, 13);
    row("GroupBox1", "QGroupBox", "TabSheet1", {0, 0, 498, 121}, QStringLiteral("查询类型"), 13);
    row("Label2", "QLabel", "GroupBox1", {32, 35, 57, 19}, QStringLiteral("按车牌"), 19);
    row("Label3", "QLabel", "GroupBox1", {32, 68, 382, 19},
        QStringLiteral("按其他") + QString(20, QLatin1Char(' ')) + QStringLiteral("如: 京A或北京"), 19);
    row("ComboBox1", "QComboBox", "GroupBox1", {103, 32, 58, 27}, QStringLiteral("京"), 19);
    row("Button3", "QPushButton", "GroupBox1", {207, 33, 75, 25}, QStringLiteral("查询"), 13);
    row("Edit1", "QLineEdit", "GroupBox1", {162, 32, 39, 27}, QStringLiteral("A"), 19);
    row("Edit2", "QLineEdit", "GroupBox1", {103, 65, 98, 27}, QStringLiteral("北京"), 19);
    row("Button4", "QPushButton", "GroupBox1", {207, 65, 75, 25}, QStringLiteral("查询"), 13);
    row("GroupBox2", "QGroupBox", "TabSheet1", {0, 121, 498, 299}, QStringLiteral("查询结果"), 13);
    row("Memo_show", "QPlainTextEdit", "GroupBox2", {2, 15, 494, 282}, {}, 16);
    row("Label1", "QLabel", "TabSheet2", {168, 128, 126, 39}, kAboutText, 13);
    row("Memo_Data", "QPlainTextEdit", "Form1", {56, 528, 393, 89}, {}, 13);
}

void FormTest::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto *w = m_form->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    QVERIFY(w->inherits(kind.toLatin1().constData()));
    QCOMPARE(parentName(w), parent);
    QRect expected = geometry;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        // A face no row covers fails here: its sizes are measured before they are trusted.
        const QSize measured = measuredLabelSize(label, fontPixels);
        QVERIFY2(measured.isValid(), unmeasured(label, fontPixels).constData());
        expected.setSize(measured);
    }
    QCOMPARE(w->geometry(), expected);
    if (name != QLatin1String("Memo_Data"))
        QCOMPARE(text(w), caption);
    QCOMPARE(w->font().pixelSize(), fontPixels);
    // Inside the page it belongs to, nothing is cut off.
    if (parent.startsWith(QLatin1String("TabSheet")))
        QVERIFY(w->parentWidget()->rect().contains(w->geometry()));
}

void FormTest::creationOrder()
{
    auto childNames = [](QWidget *parent) {
        QStringList names;
        for (QObject *child : parent->children())
            if (child->isWidgetType() && !child->objectName().startsWith(QLatin1String("qt_")))
                names.append(child->objectName());
        return names;
    };
    QCOMPARE(childNames(m_form.get()),
             QStringList({"StatusBar1", "Button1", "Edit_SoftVer", "Button2", "PageControl1", "Memo_Data"}));
    QCOMPARE(childNames(m_form->GroupBox1),
             QStringList({"Label2", "Label3", "ComboBox1", "Button3", "Edit1", "Edit2", "Button4"}));
    QCOMPARE(childNames(m_form->TabSheet1), QStringList({"GroupBox1", "GroupBox2"}));
    QCOMPARE(m_form->PageControl1->count(), 2);
    QCOMPARE(m_form->PageControl1->widget(0), m_form->TabSheet1);
    QCOMPARE(m_form->PageControl1->widget(1), m_form->TabSheet2);
    QCOMPARE(m_form->PageControl1->tabText(1), QStringLiteral("关于"));
    QCOMPARE(m_form->PageControl1->currentWidget(), m_form->TabSheet1);
    QVERIFY(qobject_cast<ButtonTabsStyle *>(m_form->PageControl1->tabBar()->style()));

    QVERIFY(m_form->ComboBox1->isEditable());
    QVERIFY(!m_form->Memo_show->isReadOnly());
    QCOMPARE(m_form->Memo_show->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(m_form->Memo_show->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(m_form->Memo_Data->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(m_form->Label1->wordWrap());
    QVERIFY(m_form->Edit1->maxLength() >= 100000);
    QVERIFY(m_form->Edit2->maxLength() >= 100000);
    QVERIFY(m_form->ComboBox1->lineEdit()->maxLength() >= 100000);
    QVERIFY(!m_form->Button3->isDefault());
    QVERIFY(!m_form->Button4->isDefault());
}

void FormTest::windowIsFixedSizeWithoutMaximise()
{
    QCOMPARE(m_form->size(), QSize(506, 507));
    QCOMPARE(m_form->minimumSize(), QSize(506, 507));
    QCOMPARE(m_form->maximumSize(), QSize(506, 507));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    m_form->resize(800, 700);
    QCOMPARE(m_form->size(), QSize(506, 507));
    QVERIFY(!m_form->windowIcon().isNull());
    QVERIFY(m_form->windowIcon().availableSizes().contains(QSize(16, 16)));
    QVERIFY(m_form->windowIcon().availableSizes().contains(QSize(64, 64)));
}

void FormTest::windowIsCentredWhenFirstShown()
{
    const QRect area = m_form->screen()->availableGeometry();
    const QPoint offset = m_form->frameGeometry().center() - area.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void FormTest::hiddenControlsAreNeverVisible()
{
    for (int page : {1, 0}) {
        m_form->PageControl1->setCurrentIndex(page);
        QVERIFY(!m_form->Memo_Data->isVisible());
        QVERIFY(!m_form->Edit_SoftVer->isVisible());
    }
    // Nor can the keyboard reach them.
    for (int i = 0; i < 24; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get(),
                        Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != m_form->Memo_Data);
        QVERIFY(QApplication::focusWidget() != m_form->Edit_SoftVer);
    }
}

void FormTest::tabOrderAndFirstFocus()
{
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(QApplication::focusWidget(), m_form->Button1);

    QStringList order;
    for (int i = 0; i < 10; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QWidget *named = focus == m_form->PageControl1->tabBar() ? m_form->PageControl1 : focus;
        order.append(named->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(order, QStringList({"Button1", "Button2", "PageControl1", "ComboBox1", "Button3", "Edit1",
                                 "Edit2", "Button4", "Memo_show", "Button1"}));
}

void FormTest::carrierHoldsTheTableExactly()
{
    const QTextDocument *doc = m_form->Memo_Data->document();
    QCOMPARE(doc->blockCount(), 395);
    QTextBlock block = doc->firstBlock();
    for (std::size_t i = 0; i < lookup::PlateTable::lineCount(); ++i, block = block.next()) {
        const auto line = lookup::PlateTable::line(i);
        QCOMPARE(block.text(), toQString(line));
    }
    QVERIFY(!block.isValid());
    QVERIFY(m_form->Memo_Data->toPlainText().endsWith(QStringLiteral("浙L浙江省（浙）舟山市")));
}

void FormTest::provinceList()
{
    QStringList items;
    for (int i = 0; i < m_form->ComboBox1->count(); ++i)
        items.append(m_form->ComboBox1->itemText(i));
    QCOMPARE(items.join(QString()),
             QStringLiteral("京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新"));
    QCOMPARE(items.size(), 31);
    QCOMPARE(m_form->ComboBox1->currentIndex(), 0);
}

void FormTest::identityTexts()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavelnor") + kRelease);
    QCOMPARE(m_form->PageControl1->tabText(0), QStringLiteral("Tavelnor"));
    auto *panel = m_form->StatusBar1->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel0"));
    QVERIFY(panel);
    QCOMPARE(panel->text(), QStringLiteral("当前数据库版本:395 ") + kRelease);
    QVERIFY(panel->isVisible());
    QCOMPARE(SoftName, QStringLiteral("Tavelnor"));
    QCOMPARE(SoftCode, QStringLiteral("Borvendal"));
    // The version is read from its hidden control, which holds the one copy of it.
    m_form->Edit_SoftVer->setText(QStringLiteral("9.9"));
    m_form->FormCreate();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tavelnor9.9"));
    QCOMPARE(panel->text(), QStringLiteral("当前数据库版本:395 9.9"));
    m_form.reset();
    QVERIFY(SoftName.isEmpty());
    QVERIFY(SoftCode.isEmpty());
}

void FormTest::updateButtonOpensTheAddressEachTimeAndChangesNothing()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    const QString before = m_form->windowTitle() + m_form->Edit1->text() + m_form->Edit2->text() +
                           m_form->ComboBox1->currentText() + m_form->Memo_show->toPlainText();

    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    QCOMPARE(catcher.urls.size(), 2);
    for (const QUrl &url : catcher.urls)
        QCOMPARE(url.toString(),
                 QStringLiteral("http://") + kHost + QStringLiteral("/?qq=Borvendal") + kRelease);
    QCOMPARE(TForm1::UpdateBaseAddress(), QStringLiteral("http://") + kHost + QStringLiteral("/?qq="));
    QCOMPARE(m_form->windowTitle() + m_form->Edit1->text() + m_form->Edit2->text() +
                 m_form->ComboBox1->currentText() + m_form->Memo_show->toPlainText(),
             before);
    QVERIFY(!m_form->Button3->isDefault() && !m_form->Button4->isDefault());
}

void FormTest::aboutText()
{
    QCOMPARE(m_form->Label1->text(), kAboutText);
    // A label's text is what a screen reader reads: no accessible name may stand in for it.
    QCOMPARE(QAccessible::queryAccessibleInterface(m_form->Label1)->text(QAccessible::Name),
             m_form->Label1->text());
    m_form->PageControl1->setCurrentIndex(1);
    QVERIFY(m_form->Label1->isVisible());
    QTest::mouseClick(m_form->Label1, Qt::LeftButton);
    QTest::mouseDClick(m_form->Label1, Qt::LeftButton);
    QCOMPARE(m_form->Label1->text(), kAboutText);
}

void FormTest::fontsAreSongStyleCjkAtTheirHeights()
{
    for (QWidget *w : {static_cast<QWidget *>(m_form.get()), static_cast<QWidget *>(m_form->Label2),
                       static_cast<QWidget *>(m_form->Memo_show), static_cast<QWidget *>(m_form->Button3)}) {
        const QFontInfo info(w->font());
        // A Song-style face is installed here, so no sans face may stand in for it.
        QVERIFY2(info.family() == QLatin1String("SimSun") || info.family().contains(QLatin1String("Ming")) ||
                     info.family().contains(QLatin1String("Serif CJK")),
                 qPrintable(w->objectName() + QLatin1String(": ") + info.family()));
        QVERIFY(QFontMetrics(w->font()).inFont(QChar(0x67E5))); // 查
    }
    QCOMPARE(m_form->ComboBox1->lineEdit()->font().pixelSize(), 19);
    QCOMPARE(m_form->StatusBar1->findChild<QLabel *>()->font().pixelSize(), 13);
}

void FormTest::labelsGrowToAWiderFaceAndNoFurther_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("pixels");
    QTest::newRow("one line, its own face") << QStringLiteral("Label3") << 19;
    QTest::newRow("one line, a wider face") << QStringLiteral("Label3") << 21;
    QTest::newRow("wrapped, its own face") << QStringLiteral("Label1") << 13;
    QTest::newRow("wrapped, a taller face") << QStringLiteral("Label1") << 16;
    QTest::newRow("wider than its parent") << QStringLiteral("Label3") << 40;
}

void FormTest::labelsGrowToAWiderFaceAndNoFurther()
{
    QFETCH(QString, label);
    QFETCH(int, pixels);
    auto *l = m_form->findChild<QLabel *>(label);
    const QRect before = l->geometry();
    l->setFont(FormFonts::songFont(pixels));
    const QSize measured = measuredLabelSize(l, pixels);
    QVERIFY2(measured.isValid(), unmeasured(l, pixels).constData());
    FormFonts::fitLabels(m_form.get());
    QCOMPARE(l->geometry(), QRect(before.topLeft(), measured));
    // Applied again, nothing moves.
    FormFonts::fitLabels(m_form.get());
    QCOMPARE(l->geometry(), QRect(before.topLeft(), measured));
}

void FormTest::darkPaletteReachesEveryControl()
{
    QList<QWidget *> widgets = m_form->findChildren<QWidget *>();
    widgets.append(m_form.get());
    for (QWidget *w : widgets) {
        QPalette p = w->palette();
        p.setCurrentColorGroup(QPalette::Active);
        QVERIFY2(p.color(QPalette::Window).lightness() < 80, qPrintable(w->objectName()));
        QVERIFY2(p.color(QPalette::Base).lightness() < 80, qPrintable(w->objectName()));
        QVERIFY2(p.color(QPalette::Button).lightness() < 80, qPrintable(w->objectName()));
        QVERIFY2(p.color(QPalette::Text).lightness() > 180, qPrintable(w->objectName()));
        QVERIFY2(p.color(QPalette::WindowText).lightness() > 180, qPrintable(w->objectName()));
    }
    // What is drawn is dark too: the results box and a button, grabbed.
    const QImage image = m_form->grab().toImage();
    QVERIFY(QColor(image.pixel(m_form->Memo_show->mapTo(m_form.get(), QPoint(100, 100)))).lightness() < 80);
    QVERIFY(QColor(image.pixel(10, 470)).lightness() < 80);
}

void FormTest::selectedTabLooksPressedAndFocusLooksLikeFocus()
{
    // The dark scheme is all greys; the highlight colour is the one strong colour in it, and
    // it must mark the focused control and nothing else.
    auto look = [this](QWidget *w, const QRect &area) {
        const QImage image = m_form->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRect logical(w->mapTo(m_form.get(), area.topLeft()), area.size());
        const QRect r(QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toRect());
        // lightness: of the greys only, so that a focus mark does not count as a lighter button.
        struct
        {
            int coloured = 0;
            double lightness = 0;
        } seen;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = QColor(image.pixel(x, y)).toHsv();
                if (c.hsvSaturation() > 80 && c.value() > 60)
                    ++seen.coloured;
                else
                    seen.lightness += c.lightness();
            }
        }
        seen.lightness /= double(r.width()) * r.height() - seen.coloured;
        return seen;
    };
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTabBar *bar = m_form->PageControl1->tabBar();

    // At start 退出 has the focus, and shows it; the selected tab shows none but is pressed.
    QCOMPARE(QApplication::focusWidget(), m_form->Button1);
    QVERIFY(look(m_form->Button1, m_form->Button1->rect()).coloured > 0);
    QCOMPARE(look(bar, bar->tabRect(0)).coloured, 0);
    QVERIFY(look(bar, bar->tabRect(0)).lightness + 3 < look(bar, bar->tabRect(1)).lightness);

    // Tab to the tab bar: now it shows the focus, and 退出 no longer does.
    QTest::keyClick(m_form->Button1, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), bar);
    QVERIFY(look(bar, bar->tabRect(0)).coloured > 0);
    QCOMPARE(look(m_form->Button1, m_form->Button1->rect()).coloured, 0);

    // Right to 关于: the About page shows, its tab is the pressed one and the focused one.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(m_form->PageControl1->currentIndex(), 1);
    QVERIFY(look(bar, bar->tabRect(1)).coloured > 0);
    QCOMPARE(look(bar, bar->tabRect(0)).coloured, 0);
    QVERIFY2(look(bar, bar->tabRect(1)).lightness + 3 < look(bar, bar->tabRect(0)).lightness,
             qPrintable(QStringLiteral("关于 %1, Tavelnor %2")
                            .arg(look(bar, bar->tabRect(1)).lightness)
                            .arg(look(bar, bar->tabRect(0)).lightness)));
    QTest::keyClick(bar, Qt::Key_Left);

    // A click moves the focus, and it still shows where it went.
    QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_form->Button3);
    QVERIFY(look(m_form->Button3, m_form->Button3->rect()).coloured > 0);
    QCOMPARE(look(bar, bar->tabRect(0)).coloured, 0);
}

void FormTest::styleNamesIgnoreCase()
{
    QVERIFY(StyleManager::styleNames().contains(QStringLiteral("TabletDark")));
    StyleManager::Style style;
    QVERIFY(StyleManager::loadStyle(QStringLiteral("tabletdark"), &style));
    QCOMPARE(style.name, QStringLiteral("TabletDark"));
    QVERIFY(StyleManager::loadStyle(QStringLiteral("TABLETDARK"), &style));
    QVERIFY(!StyleManager::loadStyle(QStringLiteral("TabletDar"), &style));
    QVERIFY(!StyleManager::loadStyle(QString(), &style));
}

void FormTest::missingStyleShowsAnErrorBoxAndTheWindowStillWorks()
{
    m_form.reset();
    QString shown;
    QPalette boxPalette;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        boxPalette = box->palette();
        box->accept();
    });
    StyleManager::setStyle(QStringLiteral("NoSuchStyle"));
    QVERIFY(shown.contains(QStringLiteral("NoSuchStyle")));
    // The previous look stays: the error box itself is dark.
    QVERIFY(boxPalette.color(QPalette::Window).lightness() < 80);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(form.Memo_show->toPlainText(), QStringLiteral("京A北京市（京）北京市"));
}

void FormTest::closingEndsTheEventLoop()
{
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, m_form.get(), [this] { QTest::mouseClick(m_form->Button1, Qt::LeftButton); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!m_form->isVisible());
}

void FormTest::focusableControlsHaveChineseAccessibleNames()
{
    QMap<QWidget *, QString> names;
    for (int page : {0, 1}) {
        m_form->PageControl1->setCurrentIndex(page);
        for (QWidget *w : m_form->findChildren<QWidget *>()) {
            if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            names[w] = spokenName(a);
        }
    }
    // 退出, 软件更新, the tab bar, the chooser, both boxes, both 查询 and the results box.
    QCOMPARE(names.size(), 9);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString &name = it.value();
        QVERIFY2(!name.isEmpty(), qPrintable(it.key()->objectName()));
        // The tab bar speaks for its current tab, whose caption is the program's name.
        if (it.key() == m_form->PageControl1->tabBar())
            continue;
        QVERIFY2(std::any_of(name.begin(), name.end(),
                             [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }),
                 qPrintable(it.key()->objectName() + QLatin1String(": ") + name));
    }
    // The two 查询 buttons and the two boxes can be told apart by ear.
    const QStringList all = names.values();
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
    for (QWidget *w : {static_cast<QWidget *>(m_form->Edit1), static_cast<QWidget *>(m_form->Edit2),
                       static_cast<QWidget *>(m_form->ComboBox1), static_cast<QWidget *>(m_form->Button3),
                       static_cast<QWidget *>(m_form->Button4)})
        QVERIFY(!QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description).isEmpty());
    // The chooser and the place box are labelled by the label beside them.
    const std::pair<QWidget *, QLabel *> labelled[] = {{m_form->ComboBox1, m_form->Label2},
                                                       {m_form->Edit2, m_form->Label3}};
    for (const auto &[box, label] : labelled) {
        const auto relations = QAccessible::queryAccessibleInterface(box)->relations(QAccessible::Label);
        QVERIFY2(std::any_of(relations.begin(), relations.end(),
                             [label = label](const auto &r) { return r.first->object() == label; }),
                 qPrintable(box->objectName() + QLatin1String(" is not labelled by ") + label->objectName()));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(m_form->PageControl1)->text(QAccessible::Name),
             QStringLiteral("页面"));
}

void FormTest::drawnAtTheScreensResolution()
{
    // At any scale the window keeps its logical size and is drawn with the screen's own
    // pixels (no scaled-up bitmap), so text and icon stay sharp.
    const qreal ratio = m_form->devicePixelRatioF();
    const QPixmap frame = m_form->grab();
    QCOMPARE(m_form->size(), QSize(506, 507));
    QCOMPARE(frame.size(), (QSizeF(506, 507) * ratio).toSize());
    QCOMPARE(frame.devicePixelRatio(), ratio);
    const QPixmap icon = m_form->windowIcon().pixmap(QSize(32, 32), ratio);
    QCOMPARE(icon.size(), (QSizeF(32, 32) * ratio).toSize());
    QVERIFY(m_form->Memo_show->geometry() == QRect(2, 15, 494, 282));

    // grab() gives the window's size times the ratio however it was drawn, so the sizes above
    // cannot tell a sharp drawing from one made at 100 % and scaled up. The drawing itself must
    // differ from the form drawn at 100 % (into an image of ratio 1) and scaled up to the same
    // size, pixels copied or smoothed: text edges and lines fall where a scaled-up bitmap has none.
    if (ratio == 1)
        return;
    QImage plain(m_form->size(), QImage::Format_RGB32);
    plain.setDevicePixelRatio(1);
    m_form->render(&plain);
    const QImage drawn = frame.toImage().convertToFormat(QImage::Format_RGB32);
    for (const Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
        const QImage scaledUp =
            plain.scaled(frame.size(), Qt::IgnoreAspectRatio, mode).convertToFormat(QImage::Format_RGB32);
        qsizetype differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(scaledUp.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x)
                differing += std::abs(qGray(a[x]) - qGray(b[x])) > 8;
        }
        const double share = double(differing) / (qsizetype(drawn.width()) * drawn.height());
        const char *how = mode == Qt::FastTransformation ? "copied" : "smoothed";
        qInfo("at %g: %.2f %% of the pixels differ from the 100 %% drawing scaled up, pixels %s", ratio,
              share * 100, how);
        QVERIFY2(share > 0.01,
                 qPrintable(QStringLiteral("only %1 % of the pixels differ from the 100 % drawing "
                                           "scaled up, pixels %2: a bitmap scaled up from 100 %?")
                                .arg(share * 100)
                                .arg(QLatin1String(how))));
    }
}

QTEST_MAIN(FormTest)
#include "FormTest.moc"

#pragma once

// How the program works, end to end:
//
//   Project1 (entry)      application object, title, "TabletDark" style, creates Form1, event loop
//     -> TForm1 (form)    controls from Unit1.ui; the plate table's 395 lines into the hidden
//                         carrier Memo_Data; the province list into ComboBox1; FormCreate
//     -> handlers         Edit1Change/Edit2Change mark Button3/Button4 for the Enter key
//                         (DefaultButtonRule); Button3Click/Button4Click read the inputs
//     -> lookups          lookup::plateSearchText / placeSearchText form the search text and
//                         lookup::scanLines scans the carrier's lines (CarrierLines)
//     -> results box      each match is appended to Memo_show as found; NoResultText if none
//
// Button2Click hands the update address to the desktop (Shell); Button1Click closes the window.

#include <QString>
#include <QWidget>

#include <string_view>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class DefaultButtonRule;

namespace Ui {
class TForm1;
}

// The display name and the product code: set by FormCreate, emptied when the program ends.
extern QString SoftName;
extern QString SoftCode;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // "http://<maker's host>/?qq=" : the update page, followed by code and version.
    static QString UpdateBaseAddress();
    // The About page's text, naming the same host.
    static QString AboutText();

    QStatusBar *StatusBar1;
    QPushButton *Button1;
    QLineEdit *Edit_SoftVer;
    QPushButton *Button2;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QLabel *Label1;
    QGroupBox *GroupBox1;
    QComboBox *ComboBox1;
    QPushButton *Button3;
    QLineEdit *Edit1;
    QPlainTextEdit *Memo_Data;
    QLineEdit *Edit2;
    QPushButton *Button4;
    QGroupBox *GroupBox2;
    QPlainTextEdit *Memo_show;
    QLabel *Label2;
    QLabel *Label3;

public slots:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Edit2DblClick();
    void Edit1DblClick();
    void Edit1Change();
    void Edit2Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillCarrier();
    void setUpKeyboard();
    void runQuery(std::u16string_view search);

    Ui::TForm1 *m_ui;
    DefaultButtonRule *m_defaultButtons;
    QLabel *m_statusPanel;
    bool m_placed = false;
};

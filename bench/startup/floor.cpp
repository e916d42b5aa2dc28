// The least a Qt Widgets program showing Chinese does before its window appears: the
// application object, one fixed-size top-level widget with one label, a Song-style CJK font
// picked from a family list, show, event loop. startup.sh compares Project1 against this.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setFixedSize(506, 507);

    // The same way of naming the face as the program: a list, first installed one wins, so the
    // font system does the same matching work for both.
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("Noto Serif CJK SC")});
    font.setPixelSize(13);
    font.setStyleHint(QFont::Serif);
    window.setFont(font);

    QLabel label(QStringLiteral("当前数据库版本:395"), &window);
    label.move(8, 488);

    window.show();
    return application.exec();
}

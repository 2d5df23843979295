// The reference of the launch benchmark: the plainest Qt program that shows
// a PNG, a QLabel with the picture scaled into it.

#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    QLabel label;
    label.setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    label.setScaledContents(true);
    label.resize(1280, 720);
    label.show();
    return QApplication::exec();
}

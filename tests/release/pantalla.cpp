// talvex-prueba-pantalla FICHERO.png: saves a picture of the whole X screen
// of $DISPLAY (scripts/road.sh takes one when a step fails).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Uso: talvex-prueba-pantalla FICHERO.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla || !pantalla->grabWindow(0).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "talvex-prueba-pantalla: no se ha podido guardar %s\n", argv[1]);
        return 1;
    }
    return 0;
}

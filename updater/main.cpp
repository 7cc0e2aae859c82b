#include <QApplication>

// The update program: browse the package listing, download, unpack, restart the station.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}

#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "app/workarea.h"
#include "slots/filepictureloader.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    milfolio::InstallJapanese(app);
    QApplication::setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    milfolio::FilePictureLoader loader;
    milfolio::ScreenWorkArea workArea;
    milfolio::WidgetDialogs dialogs;
    milfolio::MainWindow window(dialogs, workArea, loader);
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}

#include "app/dialogs.h"
#include "app/errorlog.h"
#include "app/paths.h"
#include "shell/startup.h"
#include "app/termination.h"

#include <unistd.h>

int main(int argc, char **argv)
{
    TLormenApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lormen"));
    // The tray keeps the program running while no window is open.
    QApplication::setQuitOnLastWindowClosed(false);

    int code = 0;
    try {
        TProgram program(QCoreApplication::arguments());
        // Creating the windows loads the texts (nothing touches the database yet), so a failure
        // to prepare the engine is told in the chosen language.
        program.Create();
        if (!PrepareDatabaseEngine())
            return 1;
        code = program.Start() ? app.exec() : 0;
        // After a termination signal the database engine is already shutting itself down and
        // would not let the connection close: end without tidying up.
        if (TerminationRequested())
            ::_exit(code);
    } catch (const std::exception &error) {
        // A failure before the main loop or while tidying up: logged and shown like any other.
        AppException(QString::fromUtf8(error.what()));
        code = 1;
    }
    return code;
}

// A second process for the application tests, doing what a launch of Quibbet
// does before its window exists:
//   serve NAME COUNT   become the instance on NAME ("" for the per-user
//                      default), print "listening", then print each path
//                      handed over and exit after COUNT of them; exit 3 when
//                      another instance answers
//   send NAME PATH     hand PATH to the instance on NAME; exit 0 when accepted
//   parse ARGS...      parse the command line with the real standard input and
//                      print the outcome as main() would act on it
#include "app/command_line.h"
#include "app/single_instance.h"

#include <QCoreApplication>

#include <cstdio>

using namespace quibbet;

namespace {

void printLine(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString serverName(const QString& argument) {
    return argument.isEmpty() ? SingleInstance::defaultServerName() : argument;
}

int serve(const QString& name, int count) {
    SingleInstance instance(serverName(name));
    if (!instance.listen()) {
        printLine(QStringLiteral("refused"));
        return 3;
    }
    int received = 0;
    QObject::connect(&instance, &SingleInstance::fileReceived, [&](const QString& path) {
        printLine(QStringLiteral("received ") + path);
        if (++received == count) {
            QCoreApplication::quit();
        }
    });
    printLine(QStringLiteral("listening"));
    return QCoreApplication::exec();
}

int parse(const QStringList& arguments) {
    const CommandLine::Result result = CommandLine::parse(arguments);
    CommandLine::print(result);
    if (result.exitStatus) {
        return *result.exitStatus;
    }
    if (result.file) {
        printLine(QStringLiteral("file ") + *result.file);
    } else if (result.standardInputImage) {
        printLine(QStringLiteral("image %1 bytes").arg(result.standardInputImage->size()));
    } else {
        printLine(QStringLiteral("blank"));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QStringLiteral("serve") && args.size() == 4) {
        return serve(args.at(2), args.at(3).toInt());
    }
    if (mode == QStringLiteral("send") && args.size() == 4) {
        return SingleInstance::handOver(serverName(args.at(2)), args.at(3), 5000) ? 0 : 1;
    }
    if (mode == QStringLiteral("parse")) {
        return parse(QStringList{QStringLiteral("quibbet")} + args.mid(2));
    }
    std::fputs("usage: app_process_helper serve NAME COUNT | send NAME PATH | parse ARGS...\n",
               stderr);
    return 64;
}

#pragma once

#include <QStringList>

// Runs fytolist-cli with the arguments (without the program's name) and returns the exit code:
// 0 success, 1 failure, 2 wrong use. Results go to the standard output, the protocol, progress
// and error messages to the error output.
int SpustCli(const QStringList& aArgumenty);

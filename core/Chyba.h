#pragma once

#include <QString>
#include <exception>
#include <string>

// The one exception type of the program. It carries the text the user sees
// (Czech); the shell shows it in a message box at the action boundary.
class tChyba : public std::exception {
public:
    explicit tChyba(QString aZprava) : fZprava(std::move(aZprava)), fUtf8(fZprava.toStdString()) {}
    const QString& Zprava() const noexcept { return fZprava; }
    const char* what() const noexcept override { return fUtf8.c_str(); }

private:
    QString fZprava;
    std::string fUtf8;
};

// Text of any exception for the user: our own message, or the library's.
inline QString TextChyby(const std::exception& e) {
    if (auto* c = dynamic_cast<const tChyba*>(&e))
        return c->Zprava();
    return QString::fromUtf8(e.what());
}

#pragma once

#include <QString>

// The product's name as every window shows it, and its web page.
namespace ProductInfo {

inline const QString Title = QStringLiteral("Motrino 4.3");

// The project's home page, shown by the login and about windows.
inline const QString WebAddress = QStringLiteral("https://motrino.example/");

// The user's manual, opened by its bare name in the working directory.
inline const QString ManualFileName = QStringLiteral("Motrino.html");

} // namespace ProductInfo

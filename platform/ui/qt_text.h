#pragma once

#include <QString>

#include <string>
#include <string_view>

// The program's text is bytes; at the Qt boundary it is read and written as UTF-8.
namespace Gui {

inline QString ToQt(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQt(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace Gui

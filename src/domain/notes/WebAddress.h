#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The value of a tile's web address line as the browser is given it: an http or https address
// with a host. A value without a scheme ("example.com/login", as many exports write it) is taken
// as https. Any other scheme (file:, javascript:, ftp: …) or a value that is no address is never
// opened.
class WebAddress {
public:
    WebAddress() = delete;

    static std::optional<QUrl> openable(const QString& value);
};

/*
 * Turns typed text into a URL for the browser, or nothing. A missing scheme is filled in first, so
 * the checks after it judge the final address.
 */
#include "domain/notes/WebAddress.h"

std::optional<QUrl> WebAddress::openable(const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    QUrl url(v, QUrl::TolerantMode);
    // "example.com" has no scheme; "example.com:8080" reads as the scheme "example.com".
    if (!v.contains(QLatin1String("://")) &&
        (url.scheme().isEmpty() || url.scheme().contains(QLatin1Char('.'))))
        url = QUrl(QStringLiteral("https://") + v, QUrl::TolerantMode);
    // "mailto:name" keeps its scheme above and ends here, having no host.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

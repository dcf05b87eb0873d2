#pragma once

#include "platform/filechooser/FileChooser.h"
#include "platform/filechooser/PortalRequest.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

class QWindow;

// The system's own file chooser, through the desktop portal (org.freedesktop.portal.FileChooser
// on the session bus: GNOME's, KDE's, a Flatpak sandbox's), where there is one; Tessely's own
// dialog (`fallback`) where there is none, and whenever the portal fails or leaves without a
// usable answer. Only the owner's cancel in the system's chooser is a cancel.
class PortalFileChooser : public FileChooser {
public:
    // `headlessToo`: ask the portal also on a platform without a screen (offscreen, minimal),
    // where the own dialog is otherwise used at once (tests).
    PortalFileChooser(const QDBusConnection& bus, FileChooser& fallback, bool headlessToo = false);

    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName,
                                                 QStringList extensions) override;
    QCoro::Task<std::optional<QString>> pickFile(QString title, QStringList extensions) override;

    // The folder the chooser opens in: the one of the file chosen last, the home folder before.
    QString currentFolder() const;

    // The portal's name for a parent window: "x11:<id in hex>" on X11, empty elsewhere (a
    // Wayland handle needs an exported surface).
    static QString parentWindowHandle(const QString& platformName, quintptr windowId);
    // The window the chooser belongs to: the focused one, else the first visible top-level one.
    static QWindow* parentWindow();
    // How long the portal has to take the question (not to answer it), also when the bus starts it.
    static constexpr int callTimeoutMs = 15000;

private:
    bool usePortal() const;
    QVariantMap commonOptions(const QStringList& extensions) const;
    // The portal's answer; Failed at once where the portal is not to be asked.
    QCoro::Task<PortalRequest::Answer> ask(QString method, QString title, QVariantMap options);
    void remember(const QString& path);

    QDBusConnection m_bus;
    FileChooser& m_fallback;
    bool m_headlessToo;
    QString m_lastFolder;
};

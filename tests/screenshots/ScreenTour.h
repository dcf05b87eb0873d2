#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

#include <memory>

class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

// Drives the real shell through every screen and dialog at one window size and saves a picture of
// each (<folder>/<prefix>-NN-<name>.png), and of one control of each kind hovered, pressed and
// focused (with the control alone in <prefix>-NN-<kind>-<state>-detail.png, for comparing scene graph
// back ends). It prints the contrast of every colour pair it saw against its goal ("contrast …"
// lines; one under its goal fails the tour). For looking at the app side by side in both schemes and at both
// sizes (see scripts/screenshots.sh); it needs a real window (Xvfb), not the offscreen platform.
class ScreenTour : public QObject {
    Q_OBJECT

public:
    ScreenTour(QString folder, QString prefix, QSize size);
    ~ScreenTour() override;

    // Answers whether every step found what it looked for.
    bool run();

private:
    bool start();
    QImage shoot(const QString& name);
    // Photographs `control` hovered, focused and pressed (a press is released off the control, so
    // it does nothing), as "<kind>-hover", "<kind>-focus" and "<kind>-press".
    void photographStates(const QString& kind, QQuickItem* control);
    void leaveWindow();
    void settle(int ms = 450);
    QQuickItem* screen() const;
    QQuickItem* item(const QString& name, QQuickItem* from = nullptr) const;
    QObject* object(const QString& name) const;
    bool waitForScreen(const QString& objectName);
    bool waitFor(const std::function<bool()>& condition, int ms = 5000);
    template <typename State> State* state(const char* property) const;
    void hover(QQuickItem* target);
    void press(QQuickItem* target);
    // One line of the contrast report; `goal` 0 reports the figure without a goal.
    void report(const QString& what, const QColor& foreground, const QColor& background, double goal = 4.5);
    void reportItem(const QString& what, QQuickItem* item, const QColor& background, double goal = 4.5,
                    const char* property = "color");
    void reportButton(const QString& what, QQuickItem* button, const QColor& behind);
    void fail(const QString& why);
    // What the tour has photographed (the Navigator's top entry of each picture: screens and
    // "dialog:<name>") against what there is: every screen, and every dialog built along the way.
    void noteShown();
    void checkCensus();
    // Scrolls the Settings list so that the row named `rowName` is in view.
    void scrollSettingsTo(const QString& rowName);

    QString m_folder;
    QString m_prefix;
    QSize m_size;
    int m_shot = 0;
    bool m_ok = true;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QSet<QString> m_photographed;
    QSet<QString> m_existing;
};

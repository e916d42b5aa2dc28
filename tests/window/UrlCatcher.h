#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Receives what 软件更新 hands to the desktop (QDesktopServices::setUrlHandler with the
// slot "open"), so a test sees the address and no browser is ever started.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

#pragma once

#include <core/doral.h>
#include <mestra/controllerlink.h>

#include <QJsonObject>
#include <QPair>

// Stands in for the controller connection, which the next layer provides: answers are
// written into response nodes the way the real connection must (refilled, then one
// changed() on the node), and every request handed over is recorded.
class RecordingLink : public mestra::ControllerLink
{
public:
    explicit RecordingLink(bool install = true)
        : m_root(QStringLiteral("linktest%1").arg(++s_links))
    {
        if (install)
            mestra::ControllerLink::install(this);
    }
    ~RecordingLink() override
    {
        doral::ModuleManager::rootMobj()->remove(nullptr, m_root);
    }

    doral::ModuleObject *responseNode(const QString &name) override
    {
        QString key = name;
        key.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = m_root + QLatin1Char('.') + key;
        if (!doral::exists(doral::m(path)))
            doral::ModuleManager::rootMobj()->set(nullptr, path, QVariant());
        return doral::m(path);
    }

    bool sendRequest(const QString &name, doral::ModuleObject *data) override
    {
        sent.append(qMakePair(name, data->exportToJson()));
        return true;
    }

    void answer(const QString &name, const QJsonObject &data)
    {
        doral::ModuleObject *node = responseNode(name);
        node->clear(nullptr);
        node->importFromJson(nullptr, data);
        node->set(nullptr, ++m_answers);
    }

    QStringList sentNames() const
    {
        QStringList names;
        for (const auto &request : sent)
            names.append(request.first);
        return names;
    }

    QList<QPair<QString, QJsonValue>> sent;

private:
    static inline int s_links = 0;
    QString m_root;
    int m_answers = 0;
};

#pragma once

// What the editor tests share: the main module library's resources and themes, one language
// helper for the grammar and the analyser, answers to questions and a record of the user
// messages, and small file helpers.

#include "language/knhelper.h"

#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <memory>

class EditorFixture
{
public:
    EditorFixture()
    {
        mestra::SettingManager::setFile(QDir::current().absoluteFilePath("config.ini"));
        mestra::SettingManager::set(QStringLiteral("language"), qEnvironmentVariable("DORAL_TEST_LANGUAGE", QStringLiteral("en")));
        mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
        helper.reset(new KNHelper);
        mestra::ManagerHelper::setLogRecorder(
            [this](const QJsonObject &record) { records.append(record); });
        mestra::ManagerHelper::setAutoAnswer(
            [this](const QString &, const QString &text, QMessageBox::StandardButtons,
                   QMessageBox::StandardButton) {
                questions.append(text);
                return answer;
            });
    }
    ~EditorFixture()
    {
        mestra::ManagerHelper::setLogRecorder(nullptr);
        mestra::ManagerHelper::setAutoAnswer(nullptr);
    }

    // The number of user messages of a level since the last takeMessages.
    int count(const QString &level) const
    {
        return int(std::count_if(records.cbegin(), records.cend(), [&level](const QJsonObject &r) {
            return r.value("level").toString() == level;
        }));
    }
    // The texts of the user messages of a level since the last call.
    QStringList takeMessages(const QString &level)
    {
        QStringList texts;
        for (const QJsonObject &record : qAsConst(records)) {
            if (record.value("level").toString() == level)
                texts.append(record.value("title").toString());
        }
        records.clear();
        return texts;
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<KNHelper> helper;
    QList<QJsonObject> records;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows' controls as the layout file the build writes gives them
// (tests/desktop/layout_json.cpp), so that a table over them grows with
// the layout: a new control is checked with no row of ours to add.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

struct LaidOutControl {
    // "Formesercizio_Label1", as a row's name.
    std::string name;
    QString form;
    QString control;
    QString kind;
    // Its text once dressed, before the child acts.
    QString text;
    // As laid out, before a label takes the size of its text.
    QRect bounds;
    // The height of its font as laid out.
    int fontHeight = 0;
};

// How a failure, and ctest's list, print a row: by its name.
inline void PrintTo(const LaidOutControl& control, std::ostream* os)
{
    *os << control.name;
}

inline const QJsonObject& layoutFile()
{
    static const QJsonObject read = [] {
        QFile file(QStringLiteral(ADDENDI_LAYOUT_FILE));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no layout file at " ADDENDI_LAYOUT_FILE);
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return read;
}

// Every control of every form, in each form's painting order.
inline std::vector<LaidOutControl> laidOutControls()
{
    std::vector<LaidOutControl> all;
    const QJsonObject& forms = layoutFile();
    for (auto form = forms.begin(); form != forms.end(); ++form) {
        if (!form.value().isObject())
            continue;
        const QJsonObject laidOut = form.value().toObject();
        const QJsonObject controls = laidOut["controls"].toObject();
        for (const QJsonValue name : laidOut["paintingOrder"].toArray()) {
            const QJsonObject control = controls[name.toString()].toObject();
            const QJsonArray b = control["bounds"].toArray();
            all.push_back({ .name = (form.key() + u'_' + name.toString()).toStdString(),
                .form = form.key(),
                .control = name.toString(),
                .kind = control["kind"].toString(),
                .text = control["text"].toString(),
                .bounds = QRect(b[0].toInt(), b[1].toInt(), b[2].toInt(), b[3].toInt()),
                .fontHeight = control["font"]["height"].toInt() });
        }
    }
    return all;
}

// Those that `keep` keeps, for a table's rows.
template <class Keep> std::vector<LaidOutControl> laidOutControls(Keep keep)
{
    std::vector<LaidOutControl> kept;
    for (LaidOutControl& control : laidOutControls())
        if (keep(control))
            kept.push_back(std::move(control));
    return kept;
}

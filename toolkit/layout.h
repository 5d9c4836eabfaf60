// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A form's layout is a fixed table: one row a control, in creation order,
// with its member, name, role, place, text, font, colour, visibility, tab
// order and handler. build() makes the controls from it when the form is
// created; afterwards code changes only texts, visibility, colours and
// focus. During the program's start-up a control not on screen gets its
// font, text and pictures only when it is first needed (see TForm::dress).

#include "application.h"
#include "buttons.h"
#include "edit.h"
#include "form.h"
#include "graphics.h"
#include "label.h"
#include "memo.h"
#include "timer.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace toolkit {

template <class F>
using ControlMember = std::variant<TBevel * F::*,
    TLabel * F::*,
    TSpeedButton * F::*,
    TImage * F::*,
    TEdit * F::*,
    TMemo * F::*,
    TButton * F::*,
    TBitBtn * F::*,
    TTimer * F::*>;

// The property a control carries its row's role in.
inline constexpr char roleProperty[] = "role";
// What else of its row a control carries, for the tools that read the
// built forms instead of the tables: its font's height as laid out, before
// a stand-in's factor and the density's scale, and its picture's path.
inline constexpr char fontHeightProperty[] = "fontHeight";
inline constexpr char pictureProperty[] = "picture";

// A control as a message names it: "Edit2 (first operand box)".
inline QString nameAndRole(const QObject* control)
{
    const QString role = control->property(roleProperty).toString();
    return role.isEmpty() ? control->objectName()
                          : control->objectName() + QStringLiteral(" (") + role + u')';
}

template <class F> struct ControlRow {
    ControlMember<F> member;
    const char* name;
    // What the control is for, in the code's words ("sign display"). Never
    // shown or spoken: it names the control in messages (nameAndRole).
    const char* role = nullptr;
    QRect bounds {};
    // A caption, a box's text, a memo's lines (one a "\n"), or what a
    // screen reader says of a picture.
    const char* text = "";
    // What a screen reader calls a control that shows no caption: a bevel,
    // a memo. A picture's name is its text.
    const char* accessibleName = nullptr;
    // What a screen reader says of a control after its name.
    const char* description = nullptr;
    // The key that presses a speed button ("Alt+A"), in Qt's portable form.
    const char* key = nullptr;
    // None: the window font.
    std::optional<TFont> font {};
    // The control's own background.
    std::optional<TColor> color {};
    bool visible = true;
    int tabOrder = -1;
    // A click, or a timer's tick.
    void (F::*handler)() = nullptr;
    // A picture, or a button's glyph.
    const char* picture = nullptr;
    TBitBtn::Kind kind = TBitBtn::Kind::Custom;
    int interval = 0;
};

namespace detail {

template <class F, class T> void bindClick(F& form, T* control, void (F::*handler)())
{
    if (!handler)
        return;
    QObject::connect(control, &QAbstractButton::clicked, &form, [&form, handler] {
        Application->dispatch([&form, handler] { (form.*handler)(); });
    });
}

// The font, the text sized in it and the pictures: what makes a control
// cost at start-up. Each kind of control takes only some of them.
template <class F, class T>
void dressControl(
    F& form, T* control, const std::optional<TFont>& font, const QString& text, const char* picture)
{
    if constexpr (requires { control->setTextFont(*font); }) {
        if (font)
            control->setTextFont(font->scaled(form.controlScale()));
    }
    if constexpr (std::is_same_v<T, TLabel>)
        control->setCaption(text);
    else if constexpr (std::is_same_v<T, TEdit>)
        control->setText(text);
    else if constexpr (std::is_same_v<T, TMemo>)
        control->setLines(text.split(u'\n'));
    else if constexpr (std::is_same_v<T, TImage>)
        control->setPicture(QString::fromUtf8(picture), text);
    else if constexpr (std::is_base_of_v<QAbstractButton, T>)
        control->setCaption(text);
    if constexpr (std::is_same_v<T, TBitBtn>) {
        if (picture)
            control->setGlyph(QString::fromUtf8(picture));
    }
}

template <class F, class T>
void make(F& form,
    T* F::*member,
    const ControlRow<F>& row,
    const TFont& windowFont,
    std::vector<std::pair<int, QWidget*>>& tabOrder)
{
    const QString text = QString::fromUtf8(row.text);
    if constexpr (std::is_same_v<T, TTimer>) {
        auto* timer = new TTimer(&form);
        timer->setObjectName(QString::fromUtf8(row.name));
        if (row.role)
            timer->setProperty(roleProperty, QString::fromUtf8(row.role));
        timer->setInterval(row.interval);
        if (row.handler)
            timer->setOnTimer([&form, handler = row.handler] { (form.*handler)(); });
        timer->setEnabled(true);
        form.*member = timer;
    } else {
        auto* control = new T(form.canvas());
        form.*member = control;
        control->setObjectName(QString::fromUtf8(row.name));
        if (row.role)
            control->setProperty(roleProperty, QString::fromUtf8(row.role));
        control->setProperty(fontHeightProperty, row.font.value_or(windowFont).height);
        if (row.picture)
            control->setProperty(pictureProperty, QString::fromUtf8(row.picture));
        control->setGeometry(form.scaled(row.bounds));
        if constexpr (requires { control->setColor(*row.color); }) {
            if (row.color)
                control->setColor(*row.color);
        }
        if constexpr (std::is_base_of_v<QAbstractButton, T>)
            bindClick(form, control, row.handler);
        if constexpr (std::is_same_v<T, TBitBtn>)
            control->setKind(row.kind);
        if constexpr (std::is_same_v<T, TSpeedButton>) {
            if (row.key)
                control->setKey(QKeySequence::fromString(
                    QString::fromUtf8(row.key), QKeySequence::PortableText));
        }
        if (row.accessibleName)
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
        if (row.description)
            control->setAccessibleDescription(QString::fromUtf8(row.description));
        control->setVisible(row.visible);
        if (row.tabOrder >= 0)
            tabOrder.emplace_back(row.tabOrder, control);
        form.adopt(control);
        form.dress(row.visible, [&form, control, font = row.font, text, picture = row.picture] {
            dressControl(form, control, font, text, picture);
        });
    }
}

} // namespace detail

// The texts a form's layout draws in or on system colours, each in its
// font's colour on what it stands on: a label on its own colour or its
// window's, a button on the face, a text box on its own colour or the
// text-box colour.
template <class F>
std::vector<DrawnText> drawnTexts(const FormLayout& form, std::span<const ControlRow<F>> rows)
{
    std::vector<DrawnText> texts;
    for (const auto& row : rows) {
        const TColor ink = row.font ? row.font->color : form.font.color;
        std::visit(
            [&]<class T>(T* F::*) {
                std::optional<TColor> ground;
                if constexpr (std::is_same_v<T, TLabel>)
                    ground = row.color.value_or(form.color);
                else if constexpr (std::is_base_of_v<QAbstractButton, T>)
                    ground = clBtnFace;
                else if constexpr (std::is_same_v<T, TEdit> || std::is_same_v<T, TMemo>)
                    ground = row.color.value_or(clWindow);
                if (ground && (ink.isSystem() || ground->isSystem()))
                    texts.push_back({ ink, *ground });
            },
            row.member);
    }
    return texts;
}

template <class F>
void build(F& form,
    const FormLayout& layout,
    std::span<const ControlRow<F>> rows,
    void (F::*onActivate)() = nullptr)
{
    form.applyLayout(layout);
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const auto& row : rows)
        std::visit([&](auto member) { detail::make(form, member, row, layout.font, tabOrder); },
            row.member);
    form.setTabOrder(std::move(tabOrder));
    if (onActivate)
        form.setOnActivate([&form, onActivate] { (form.*onActivate)(); });
}

} // namespace toolkit

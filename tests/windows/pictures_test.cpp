// SPDX-License-Identifier: GPL-3.0-or-later
// Run at one, two and three device pixels to a pixel (QT_SCALE_FACTOR): on
// each, every picture, glyph and icon shows the art drawn for that density,
// pixel for pixel and in the room the layout gives it.
#include "program.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace {

class Pictures : public ProgramTest {
protected:
    // The screen's device pixels to a pixel, which this run sets whole.
    int ratio() const
    {
        const qreal ratio = qApp->devicePixelRatio();
        EXPECT_EQ(ratio, std::round(ratio)) << "run at a whole ratio";
        return static_cast<int>(std::round(ratio));
    }

    // The art for this density, as drawn into assets/.
    QImage art(const QString& name) const
    {
        const QString suffix = ratio() == 1 ? QString() : QStringLiteral("@%1x").arg(ratio());
        const QImage image(QStringLiteral(":/assets/%1%2.png").arg(name, suffix));
        EXPECT_FALSE(image.isNull()) << qPrintable(name + suffix) << " is not among the resources";
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    static QImage shown(QWidget* widget)
    {
        return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

// Where the opaque pixels of `glyph` stand in `image` exactly, if anywhere.
bool holds(const QImage& image, const QImage& glyph)
{
    for (int top = 0; top + glyph.height() <= image.height(); ++top) {
        for (int left = 0; left + glyph.width() <= image.width(); ++left) {
            bool all = true;
            for (int y = 0; y < glyph.height() && all; ++y)
                for (int x = 0; x < glyph.width() && all; ++x)
                    all = qAlpha(glyph.pixel(x, y)) != 255
                        || glyph.pixel(x, y) == image.pixel(left + x, top + y);
            if (all)
                return true;
        }
    }
    return false;
}

template <typename Control> struct Shown {
    const char* where;
    std::function<Control*()> control;
    const char* art;
};

TEST_F(Pictures, EachPictureFromTheArtForTheScreen)
{
    const Shown<toolkit::TImage> pictures[] = {
        { "exercise window, girl", [] { return Formesercizio->Image1; }, "girl" },
        { "exercise window, thinking boy", [] { return Formesercizio->Image2; }, "thinking" },
        { "about window, girl", [] { return Formabout->Image1; }, "girl" },
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.where);
        toolkit::TImage* image = picture.control();
        image->show();
        const QImage art = this->art(QString::fromUtf8(picture.art));
        const QImage seen = shown(image);
        ASSERT_EQ(seen.size(), image->size() * ratio());
        // From the top-left corner, at its own size, clipped to the box.
        const QRect drawn = QRect({}, art.size()).intersected(seen.rect());
        EXPECT_EQ(seen.copy(drawn), art.copy(drawn));
        EXPECT_EQ(image->pixmap().deviceIndependentSize(), QSizeF(art.size()) / ratio());
    }
}

TEST_F(Pictures, EachGlyphFromTheArtForTheScreenAndGreyedWhileDisabled)
{
    const Shown<toolkit::TBitBtn> glyphs[] = {
        { "A proposito", [] { return Formesercizio->Btn1; }, "help" },
        { "Chiudi", [] { return Formabout->BitBtn1; }, "close" },
    };
    for (const auto& glyph : glyphs) {
        SCOPED_TRACE(glyph.where);
        toolkit::TBitBtn* button = glyph.control();
        button->window()->show();
        button->show();
        const QString name = QString::fromUtf8(glyph.art);
        EXPECT_TRUE(holds(shown(button), art(name)));
        button->setEnabled(false);
        EXPECT_TRUE(holds(shown(button), art(name + "-disabled")));
        button->setEnabled(true);
    }
}

TEST_F(Pictures, TheWindowIconsFromTheArtForTheScreen)
{
    const QSize room(32, 32);
    const auto at = [this, room](const QIcon& icon) {
        return icon.pixmap(room, ratio()).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(at(Formesercizio->windowIcon()), art("smiley"));
    EXPECT_EQ(at(QApplication::windowIcon()), art("beachball"));
}

// Our pictures are all PNG, which Qt reads itself: a picture read without
// its format named makes Qt load every image plugin to ask about it first.
TEST_F(Pictures, StartingLoadsNoImagePlugin)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc/self/maps to read the loaded libraries from";
    EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
}

} // namespace

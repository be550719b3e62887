// The three exported pictures of a small laid-out diagram as outside programs draw them:
// emf2svg-conv (libemf2svg) for the enhanced metafile, wmf2svg (libwmf) for the Windows
// metafile, ImageMagick for the bitmap, and LibreOffice and Inkscape, which people open both
// metafiles with, converting them to PNG at 96 dpi. Each reading is put on pixels (the two SVG
// texts by a small renderer of the few elements those programs write) and compared with the
// view's own picture of the diagram on the screen: the same boxes, lines and labels within a
// tolerance; and for the two drawing programs, which smooth what they draw, a relation line
// and a box frame as dark as the view draws them.
// A test is skipped when its program is not installed (tools/install-deps installs them).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cstdio>
#include <functional>

#include "ExportFixture.h"
#include "app/CExportCommand.h"
#include "framework/CClientDC.h"
#include "framework/CQtTextMetrics.h"

namespace {

bool HaveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }
bool RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A PNG a reader wrote, on a white ground (the readers leave the space around the picture
// transparent or white).
QImage ReadPng(const std::string& file)
{
    const QImage png(QString::fromStdString(file));
    if (png.isNull())
        return png;
    QImage image(png.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, png);
    return image;
}

// The smallest rectangle holding every pixel that is not white.
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// ----- the SVG the two metafile readers write, on pixels -----

// An attribute of the element, or the same property of its style.
QString Property(const QXmlStreamAttributes& a, const QString& name)
{
    if (a.hasAttribute(name))
        return a.value(name).toString().trimmed();
    for (const QString& item : a.value(QStringLiteral("style")).toString().split(QLatin1Char(';'))) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon > 0 && item.left(colon).trimmed() == name)
            return item.mid(colon + 1).trimmed();
    }
    return QString();
}
double Number(const QXmlStreamAttributes& a, const QString& name) { return Property(a, name).remove(QStringLiteral("px")).toDouble(); }

QTransform TransformOf(const QString& text)
{
    static const QRegularExpression call(QStringLiteral("(translate|matrix)\\(([^)]*)\\)"));
    QTransform t;
    auto it = call.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        QList<double> v;
        for (const QString& n : m.captured(2).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts))
            v.append(n.toDouble());
        if (m.captured(1) == QLatin1String("translate") && v.size() >= 1)
            t = QTransform::fromTranslate(v[0], v.size() > 1 ? v[1] : 0.0) * t;
        else if (v.size() == 6)
            t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]) * t;
    }
    return t;
}

// Points of "x,y x,y ..." or of a path of M, L and Z.
bool PathOf(const QString& text, QPainterPath& path)
{
    const QStringList tokens = QString(text).replace(QLatin1Char(','), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QChar command = QLatin1Char('L');
    for (qsizetype i = 0; i < tokens.size();) {
        if (tokens[i].size() == 1 && tokens[i][0].isLetter()) {
            command = tokens[i][0].toUpper();
            ++i;
            if (command == QLatin1Char('Z'))
                path.closeSubpath();
            if (command != QLatin1Char('M') && command != QLatin1Char('L') && command != QLatin1Char('Z'))
                return false;
            continue;
        }
        if (i + 1 >= tokens.size())
            return false;
        const QPointF p(tokens[i].toDouble(), tokens[i + 1].toDouble());
        i += 2;
        if (command == QLatin1Char('M') || path.elementCount() == 0) {
            path.moveTo(p);
            command = QLatin1Char('L');
        } else {
            path.lineTo(p);
        }
    }
    return true;
}

QColor ColorOf(const QString& text) { return text.isEmpty() || text == QLatin1String("none") ? QColor() : QColor(text); }

// Draws the SVG file scaled by k into an image of the given size; false names what it cannot.
bool RenderSvg(const QString& file, double k, QImage& image, std::string& problem)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        problem = "no SVG file";
        return false;
    }
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(k, k);
    std::vector<QTransform> groups{QTransform()};
    QXmlStreamReader xml(&in);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            groups.pop_back();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString name = xml.name().toString();
        const QTransform t = TransformOf(a.value(QStringLiteral("transform")).toString()) * groups.back();
        if (name == QLatin1String("g")) {
            groups.push_back(t);
            continue;
        }
        p.save();
        p.setTransform(t, true);
        const QColor fill = ColorOf(Property(a, QStringLiteral("fill"))), stroke = ColorOf(Property(a, QStringLiteral("stroke")));
        p.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
        p.setPen(stroke.isValid() ? QPen(stroke, std::max(1.0 / k, Number(a, QStringLiteral("stroke-width")))) : QPen(Qt::NoPen));
        if (name == QLatin1String("rect")) {
            const QRectF r(Number(a, QStringLiteral("x")), Number(a, QStringLiteral("y")), Number(a, QStringLiteral("width")),
                           Number(a, QStringLiteral("height")));
            p.drawRoundedRect(r, std::abs(Number(a, QStringLiteral("rx"))), std::abs(Number(a, QStringLiteral("ry"))));
        } else if (name == QLatin1String("path") || name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
            QPainterPath path;
            if (!PathOf(a.value(name == QLatin1String("path") ? QStringLiteral("d") : QStringLiteral("points")).toString(), path)) {
                problem = "a path this renderer does not draw";
                return false;
            }
            if (name == QLatin1String("polygon"))
                path.closeSubpath();
            if (name != QLatin1String("polygon") && Property(a, QStringLiteral("fill")).isEmpty())
                p.setBrush(QBrush());
            p.drawPath(path);
        } else if (name == QLatin1String("text")) {
            const QPointF at(Number(a, QStringLiteral("x")), Number(a, QStringLiteral("y")));
            QFont font(Property(a, QStringLiteral("font-family")));
            font.setPixelSize(std::max(1, int(std::lround(Number(a, QStringLiteral("font-size"))))));
            p.setFont(font);
            p.setPen(fill.isValid() ? fill : QColor(Qt::black));
            const QString text = xml.readElementText();
            double x = at.x();
            if (Property(a, QStringLiteral("text-anchor")) == QLatin1String("middle"))
                x -= QFontMetricsF(font).horizontalAdvance(text) / 2;
            p.drawText(QPointF(x, at.y()), text);
        }
        p.restore();
    }
    if (xml.hasError()) {
        problem = xml.errorString().toStdString();
        return false;
    }
    return true;
}

QSize SvgSize(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QSize();
    QXmlStreamReader xml(&in);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("svg"))
            return QSize(int(std::lround(Number(xml.attributes(), QStringLiteral("width")))),
                         int(std::lround(Number(xml.attributes(), QStringLiteral("height")))));
    return QSize();
}

// ----- comparing two pictures of the diagram -----

enum class Kind
{
    Background,
    Box,   // a stratum's face
    Ink,   // lines, frames and text
    Other,
};
bool Near(QRgb c, QColor want, int tolerance)
{
    return std::abs(qRed(c) - want.red()) <= tolerance && std::abs(qGreen(c) - want.green()) <= tolerance &&
           std::abs(qBlue(c) - want.blue()) <= tolerance;
}
Kind KindOf(QRgb c)
{
    if (Near(c, QColor(255, 255, 255), 12))
        return Kind::Background;
    if (Near(c, QColor(192, 192, 192), 12))
        return Kind::Box;
    if (qGray(c) < 110)
        return Kind::Ink;
    return Kind::Other;
}

struct Comparison
{
    QPoint offset;       // where the reading lies best on the view's picture
    double boxes = 0;    // of the view's box pixels, the share that are box pixels in the reading
    double extraBox = 0; // box pixels of the reading more than a pixel off the view's boxes, per view box pixel
    double lines = 0;    // of the view's ink outside the boxes, the share with ink near it
    double labels = 0;   // of the view's ink inside the boxes, the share with ink near it
    double spurious = 0; // of the reading's ink, the share with no ink of the view near it
};

// Whether a pixel of the kind, or of the other one, lies within the radius.
bool KindNear(const QImage& image, int x, int y, int radius, Kind kind, Kind other)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
                continue;
            const Kind k = KindOf(image.pixel(px, py));
            if (k == kind || k == other)
                return true;
        }
    return false;
}
bool InkNear(const QImage& image, int x, int y, int radius) { return KindNear(image, x, y, radius, Kind::Ink, Kind::Ink); }

Comparison Compare(const QImage& view, const QImage& reading)
{
    auto at = [&](int x, int y, QPoint o) -> QRgb {
        const int rx = x - o.x(), ry = y - o.y();
        return rx >= 0 && ry >= 0 && rx < reading.width() && ry < reading.height() ? reading.pixel(rx, ry) : qRgb(255, 255, 255);
    };
    // The offset that lays the most box pixels on box pixels.
    Comparison c;
    long best = -1;
    for (int oy = -12; oy <= 12; ++oy)
        for (int ox = -12; ox <= 12; ++ox) {
            long hits = 0;
            for (int y = 0; y < view.height(); y += 2)
                for (int x = 0; x < view.width(); x += 2)
                    hits += KindOf(view.pixel(x, y)) == Kind::Box && KindOf(at(x, y, {ox, oy})) == Kind::Box;
            if (hits > best) {
                best = hits;
                c.offset = QPoint(ox, oy);
            }
        }
    // Inside a box: the view's box rows, found as runs of box or ink pixels between box pixels.
    QImage placed(view.size(), QImage::Format_RGB32);
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            placed.setPixel(x, y, at(x, y, c.offset));
    auto insideBox = [&](int x, int y) {
        int left = x, right = x;
        while (left > 0 && KindOf(view.pixel(left, y)) != Kind::Box && x - left < 60)
            --left;
        while (right < view.width() - 1 && KindOf(view.pixel(right, y)) != Kind::Box && right - x < 60)
            ++right;
        return KindOf(view.pixel(left, y)) == Kind::Box && KindOf(view.pixel(right, y)) == Kind::Box;
    };
    long viewBox = 0, sameBox = 0, extraBox = 0, lineInk = 0, lineHit = 0, labelInk = 0, labelHit = 0, readInk = 0, readStray = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) {
            const Kind v = KindOf(view.pixel(x, y)), r = KindOf(placed.pixel(x, y));
            viewBox += v == Kind::Box;
            sameBox += v == Kind::Box && r == Kind::Box;
            // (A smoothed frame's faint outer edge has the boxes' grey.)
            extraBox += r == Kind::Box && v != Kind::Box && v != Kind::Ink && !KindNear(view, x, y, 1, Kind::Box, Kind::Ink);
            if (v == Kind::Ink) {
                const bool inside = insideBox(x, y);
                const bool hit = InkNear(placed, x, y, 2);
                (inside ? labelInk : lineInk) += 1;
                (inside ? labelHit : lineHit) += hit;
            }
            if (r == Kind::Ink) {
                ++readInk;
                readStray += !InkNear(view, x, y, 2);
            }
        }
    c.boxes = viewBox ? double(sameBox) / viewBox : 0;
    c.extraBox = viewBox ? double(extraBox) / viewBox : 1;
    c.lines = lineInk ? double(lineHit) / lineInk : 0;
    c.labels = labelInk ? double(labelHit) / labelInk : 0;
    c.spurious = readInk ? double(readStray) / readInk : 1;
    return c;
}

std::string Describe(const Comparison& c)
{
    char text[200];
    std::snprintf(text, sizeof text, "offset (%d, %d), boxes %.3f, extra box %.3f, lines %.3f, labels %.3f, spurious ink %.3f",
                  c.offset.x(), c.offset.y(), c.boxes, c.extraBox, c.lines, c.labels, c.spurious);
    return text;
}

// ----- how dark a line is drawn -----

double Darkness(QRgb c) { return 1.0 - qGray(c) / 255.0; }

// A line sampled across: at points from 25 to 75 per cent of the way from one end to the
// other, the pixels across it (a column, or a row for a steep line) within 3 pixels. Peak:
// the darkest of them, on average; ink: their darkness added up, on average.
struct LineInk
{
    double peak = 0;
    double ink = 0;
};
LineInk MeasureLine(const QImage& image, QPointF from, QPointF to)
{
    const bool steep = std::abs(to.y() - from.y()) > std::abs(to.x() - from.x());
    LineInk sum;
    int samples = 0;
    for (double t = 0.25; t <= 0.75; t += 0.025) {
        const QPointF p = from + t * (to - from);
        const int x0 = int(std::floor(p.x())), y0 = int(std::floor(p.y()));
        double peak = 0, ink = 0;
        for (int d = -3; d <= 3; ++d) {
            const int x = steep ? x0 + d : x0, y = steep ? y0 : y0 + d;
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                continue;
            const double k = Darkness(image.pixel(x, y));
            peak = std::max(peak, k);
            ink += k;
        }
        sum.peak += peak;
        sum.ink += ink;
        ++samples;
    }
    if (samples) {
        sum.peak /= samples;
        sum.ink /= samples;
    }
    return sum;
}

// The colours a new user has: a white background, which is also the brush a drawing context
// starts with (a picture that leaves its first fill to the reader's own brush shows here).
class PlainViewHost : public QN_ViewHost
{
public:
    QN_ColorArray GetColors() const override
    {
        QN_ColorArray colors = DefaultColors();
        colors[QN_COLOR_BACKGROUND] = RGB(255, 255, 255);
        return colors;
    }
};

struct PictureReadersTest : ExportFixture
{
    CQtTextMetrics realMetrics;
    PlainViewHost plainHost;
    QImage viewPicture;  // the view's picture of the bitmap's rectangle
    QPoint viewOrigin;   // that rectangle's top-left, device pixels of the view
    // A relation line and a box frame edge, pixels of the view's picture.
    QPointF relationFrom, relationTo, frameFrom, frameTo;

    void SetUp() override
    {
        ExportFixture::SetUp();
        // The readers draw with real fonts: the view measures its labels with them too.
        CTextMetricsSource::SetDefault(&realMetrics);
        QN_SetViewHost(&plainHost);
        view->OnInitialUpdate();
        LaidOutDiagram();
    }
    void TearDown() override
    {
        if (QString shots = qEnvironmentVariable("QUARNEL_PICTURE_DIR"); !shots.isEmpty() && !viewPicture.isNull())
            viewPicture.save(QDir(shots).filePath(QStringLiteral("view.png")));
        QN_SetViewHost(previousHost);
        ExportFixture::TearDown();
    }
    // Five strata on three levels, a contemporary pair, laid out.
    void LaidOutDiagram()
    {
        QNCStratum* wall = Stratum(1, 2, "Wall 3");
        QNCStratum* floor = Stratum(2, 2, "Floor");
        QNCStratum* pit = Stratum(2, 14, "Pit fill");
        QNCStratum* post = Stratum(2, 26, "Posthole");
        QNCStratum* natural = Stratum(3, 8, "Natural");
        auto* wallOnFloor = static_cast<QNCRelation*>(doc->CreateRelation(QN_REL_LATER, wall, floor));
        ASSERT_NE(wallOnFloor, nullptr);
        ASSERT_NE(doc->CreateRelation(QN_REL_LATER, wall, pit), nullptr);
        ASSERT_NE(doc->CreateRelation(QN_REL_LATER, floor, natural), nullptr);
        ASSERT_NE(doc->CreateRelation(QN_REL_LATER, pit, natural), nullptr);
        ASSERT_NE(doc->CreateRelation(QN_REL_CONTEMPORARY, pit, post), nullptr);
        doc->Generate();
        view->SetShowGrid(false);
        view->OnUpdate(nullptr, 0x03, nullptr);

        // The view's own picture: its screen drawing, cut to the rectangle the bitmap covers
        // (the diagram widened by 0.05 inch left and right).
        CRect rect = view->GetDiagramRect();
        rect.NormalizeRect();
        rect.left -= 50;
        rect.right += 50;
        CClientDC client(view.get());
        view->OnPrepareDC(&client);
        client.LPtoDP(&rect);
        rect.NormalizeRect();
        ASSERT_TRUE(rect.Width() > 50 && rect.Width() < view->width() && rect.Height() < view->height());
        viewOrigin = QPoint(rect.left, rect.top);
        viewPicture = view->grab(QRect(rect.left, rect.top, rect.Width(), rect.Height())).toImage().convertToFormat(QImage::Format_RGB32);

        // The relation from the wall down to the floor, from the middle of the wall's lower
        // edge to the middle of the floor's upper edge, and the natural's lower edge.
        auto onPicture = [&](int32_t x, int32_t y) {
            const CPoint d = client.LPtoDP(CPoint(x, y));
            return QPointF(d.x - viewOrigin.x() + 0.5, d.y - viewOrigin.y() + 0.5);
        };
        ASSERT_EQ(wallOnFloor->m_aSubRelations.size(), 1u);
        const int32_t cw = view->GetCellWidth();
        const CRect upper = view->GetElementRect(wall), lower = view->GetElementRect(floor);
        relationFrom = onPicture((wall->m_nPosition + wall->GetWidth() / 2) * cw, upper.top);
        relationTo = onPicture((floor->m_nPosition + floor->GetWidth() / 2) * cw, lower.bottom);
        const CRect bottom = view->GetElementRect(natural);
        frameFrom = onPicture(bottom.left, bottom.top);
        frameTo = onPicture(bottom.right, bottom.top);
    }
    std::string Export(const std::string& name, int nFilterIndex)
    {
        Choose(name, nFilterIndex);
        CExportCommand::Run(doc, view.get());
        EXPECT_TRUE(ui.m_boxes.empty());
        if (QString shots = qEnvironmentVariable("QUARNEL_PICTURE_DIR"); !shots.isEmpty())
            QFile::copy(QString::fromStdString(dir + "/" + name), QDir(shots).filePath(QString::fromStdString(name)));
        return dir + "/" + name;
    }
    // The SVG a reader wrote, scaled by k to the view's pixels, against the view's picture.
    void ExpectSvgLikeTheView(const std::string& svg, double k, const char* reader)
    {
        QImage reading(viewPicture.size(), QImage::Format_RGB32);
        std::string problem;
        ASSERT_TRUE(RenderSvg(QString::fromStdString(svg), k, reading, problem)) << problem;
        ExpectLikeTheView(reading, reader);
    }
    Comparison ExpectLikeTheView(const QImage& reading, const std::string& reader)
    {
        if (QString shots = qEnvironmentVariable("QUARNEL_PICTURE_DIR"); !shots.isEmpty())
            reading.save(QDir(shots).filePath(QString::fromStdString(reader) + QStringLiteral(".png")));
        const Comparison c = Compare(viewPicture, reading);
        SCOPED_TRACE(reader + ": " + Describe(c));
        // The readers draw the edges of boxes and their corners a pixel or two apart from the
        // view, and the labels in fonts of their own.
        EXPECT_GT(c.boxes, 0.75) << "the strata's boxes";
        EXPECT_LT(c.extraBox, 0.1) << "no box where the view has none";
        EXPECT_GT(c.lines, 0.85) << "the relations and box frames";
        EXPECT_GT(c.labels, 0.6) << "the labels";
        EXPECT_LT(c.spurious, 0.2) << "no ink where the view has none";
        return c;
    }
    // A PNG of a reader that smooths its drawing: as large as the view's picture and, laid on
    // it by the bounds of what is drawn, like it, with the relation line and the frame edge
    // about as dark as the view draws them: not faint hairlines, and not much heavier.
    void ExpectPngLikeTheView(const std::string& png, const std::string& reader)
    {
        const QImage page = ReadPng(png);
        ASSERT_FALSE(page.isNull()) << reader << " wrote no PNG";
        const QRect ink = InkBounds(page), viewInk = InkBounds(viewPicture);
        ASSERT_FALSE(ink.isEmpty()) << reader << " drew nothing";
        // The smoothed outlines reach a pixel further out than the view's, and LibreOffice
        // stretches what is drawn over the picture's frame, 0.5 mm wider on either side.
        EXPECT_NEAR(ink.width(), viewInk.width(), 0.02 * viewInk.width()) << reader << ": the picture's size";
        EXPECT_NEAR(ink.height(), viewInk.height(), 0.03 * viewInk.height()) << reader << ": the picture's size";
        // Fitted pixel by pixel, without smoothing, so that no line gets fainter.
        QImage reading(viewPicture.size(), QImage::Format_RGB32);
        reading.fill(Qt::white);
        QPainter(&reading).drawImage(viewInk.topLeft(), page.copy(ink).scaled(viewInk.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        const Comparison c = ExpectLikeTheView(reading, reader);

        const QPointF shift(-c.offset.x(), -c.offset.y());  // the view's picture to the reading
        struct
        {
            const char* what;
            QPointF from, to;
            bool besideFace;  // the box's grey face lies beside it: its ink is not the line's
        } lines[] = {{"the relation line", relationFrom, relationTo, false}, {"the frame edge", frameFrom, frameTo, true}};
        for (const auto& line : lines) {
            const LineInk want = MeasureLine(viewPicture, line.from, line.to);
            const LineInk got = MeasureLine(reading, line.from + shift, line.to + shift);
            SCOPED_TRACE(reader + ", " + line.what);
            ASSERT_GT(want.peak, 0.7) << "the view draws the line dark";
            EXPECT_GT(got.peak, 0.6 * want.peak) << "darkest pixel across the line, on average";
            if (!line.besideFace)
                EXPECT_LT(got.ink, 2.0 * want.ink) << "darkness across the line, added up";
        }
    }
    // Runs a reader with a home of its own (its settings and caches go there, so that readers
    // running at the same time do not share them).
    bool RunReader(const std::string& command)
    {
        return RunTool("mkdir -p '" + dir + "/home' && HOME='" + dir + "/home' " + command);
    }
};

TEST_F(PictureReadersTest, Emf2SvgDrawsTheEnhancedMetafileAsTheViewDoes)
{
    if (!HaveTool("emf2svg-conv"))
        GTEST_SKIP() << "emf2svg-conv (package emf2svg) is not installed";
    const std::string emf = Export("diagram.emf", 2);
    ASSERT_TRUE(RunTool("emf2svg-conv -i '" + emf + "' -o '" + dir + "/emf.svg'"));
    // The SVG's pixels are the reference screen's, from the picture's left edge.
    ExpectSvgLikeTheView(dir + "/emf.svg", 1.0, "emf2svg");
}

TEST_F(PictureReadersTest, Wmf2SvgDrawsTheWindowsMetafileAsTheViewDoes)
{
    if (!HaveTool("wmf2svg"))
        GTEST_SKIP() << "wmf2svg (package libwmf-bin) is not installed";
    const std::string wmf = Export("diagram.wmf", 3);
    ASSERT_TRUE(RunTool("wmf2svg -o '" + dir + "/wmf.svg' '" + wmf + "'"));
    // wmf2svg fits the bounding box (the frame: the diagram widened by 0.5 mm) to its own width.
    const std::vector<uint8_t> bytes = Read(wmf);
    ASSERT_GE(bytes.size(), 22u);
    auto word = [&](size_t at) { return int16_t(bytes[at] | bytes[at + 1] << 8); };
    const double inches = double(word(10) - word(6)) / (bytes[14] | bytes[15] << 8);
    const QSize size = SvgSize(QString::fromStdString(dir + "/wmf.svg"));
    ASSERT_GT(size.width(), 0);
    ExpectSvgLikeTheView(dir + "/wmf.svg", inches * view->logicalDpiX() / size.width(), "wmf2svg");
}

TEST_F(PictureReadersTest, ImageMagickReadsTheBitmapAsTheViewDrawsIt)
{
    if (!HaveTool("convert"))
        GTEST_SKIP() << "convert (package imagemagick) is not installed";
    const std::string bmp = Export("diagram.bmp", 4);
    ASSERT_TRUE(RunTool("convert '" + bmp + "' '" + dir + "/bmp.png'"));
    QImage reading(QString::fromStdString(dir + "/bmp.png"));
    ASSERT_FALSE(reading.isNull());
    EXPECT_EQ(reading.size(), viewPicture.size());
    reading = reading.convertToFormat(QImage::Format_RGB32);
    ExpectLikeTheView(reading, "imagemagick");
    // The same pixels, not just the same shapes.
    const Comparison c = Compare(viewPicture, reading);
    EXPECT_EQ(c.offset, QPoint(0, 0));
}

TEST_F(PictureReadersTest, LibreOfficeDrawsBothMetafilesAsTheViewDoes)
{
    if (!HaveTool("soffice"))
        GTEST_SKIP() << "soffice (packages libreoffice-core, libreoffice-draw) is not installed";
    for (const char* type : {"emf", "wmf"}) {
        const std::string picture = Export(std::string("diagram.") + type, type == std::string("emf") ? 2 : 3);
        const std::string out = dir + "/lo-" + type;
        // Draw puts the picture, at its own size, on a page that it converts at 96 dpi.
        ASSERT_TRUE(RunReader("soffice --headless --convert-to png --outdir '" + out + "' '" + picture + "'")) << type;
        ExpectPngLikeTheView(out + "/diagram.png", std::string("libreoffice-") + type);
    }
}

TEST_F(PictureReadersTest, InkscapeDrawsBothMetafilesAsTheViewDoes)
{
    if (!HaveTool("inkscape"))
        GTEST_SKIP() << "inkscape (package inkscape) is not installed";
    for (const char* type : {"emf", "wmf"}) {
        const std::string picture = Export(std::string("diagram.") + type, type == std::string("emf") ? 2 : 3);
        const std::string png = dir + "/inkscape-" + type + ".png";
        ASSERT_TRUE(RunReader("inkscape --export-type=png --export-dpi=96 --export-filename='" + png + "' '" + picture + "'"))
            << type;
        ExpectPngLikeTheView(png, std::string("inkscape-") + type);
    }
}

}  // namespace

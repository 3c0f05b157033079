#include "tessival/displays.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tessival {

namespace {
using Json = nlohmann::json;

double number(const Json& value) {
    if (!value.is_number()) throw std::runtime_error("display value is not a number");
    return value.get<double>();
}

std::optional<QRectF> rectFromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    for (const char* key : {"x", "y", "width", "height"})
        if (!value.contains(key) || !value[key].is_number()) return std::nullopt;
    return QRectF(value["x"].get<double>(), value["y"].get<double>(), value["width"].get<double>(),
                  value["height"].get<double>());
}

std::optional<double> optionalNumber(const Json& object, const char* key) {
    if (!object.contains(key) || object[key].is_null()) return std::nullopt;
    return number(object[key]);
}

Display displayFrom(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("display is not an object");
    Display d;
    const Json& size = j.at("size");
    d.size = QSizeF(number(size.at("width")), number(size.at("height")));
    if (j.contains("visiblePosition") && !j["visiblePosition"].is_null())
        d.visiblePosition = QPointF(number(j["visiblePosition"].at("dx")), number(j["visiblePosition"].at("dy")));
    if (j.contains("visibleSize") && !j["visibleSize"].is_null())
        d.visibleSize = QSizeF(number(j["visibleSize"].at("width")), number(j["visibleSize"].at("height")));
    if (!j.at("id").is_string()) throw std::runtime_error("display id is not a text");
    d.id = QString::fromStdString(j["id"].get<std::string>());
    if (j.contains("physicalBounds")) d.physicalBounds = rectFromJson(j["physicalBounds"]);
    d.physicalWidthMm = optionalNumber(j, "physicalWidthMm");
    d.physicalHeightMm = optionalNumber(j, "physicalHeightMm");
    return d;
}

// Containment with the right and bottom edges outside.
bool contains(const QRectF& r, QPointF p) {
    return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}
}  // namespace

QRectF Display::logicalBounds() const {
    const QPointF origin = visiblePosition.value_or(QPointF(0, 0));
    return QRectF(origin, size);
}

Display Display::fromJson(const QByteArray& json) {
    try {
        return displayFrom(Json::parse(json.toStdString()));
    } catch (const Json::exception& e) {
        throw std::runtime_error(e.what());
    }
}

double DisplayMatcher::nearness(const QRectF& r, QPointF p, double weight) {
    if (contains(r, p)) return weight;
    const double dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const double dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    const double d = dx + dy;
    if (d > 0 || std::isnan(d)) return weight / (d / 500 + 1);
    return weight;
}

double DisplayMatcher::scoreOf(const Display& display, QPointF logical, QPointF physical) {
    double score = 0;
    if (display.physicalBounds) {
        score += contains(*display.physicalBounds, physical) ? 80 : nearness(*display.physicalBounds, physical, 40);
    }
    const QRectF bounds = display.logicalBounds();
    score += contains(bounds, logical) ? 30 : nearness(bounds, logical, 15);
    return score;
}

Display DisplayMatcher::pick(const QList<Display>& displays, const Display& primary, QPointF logical,
                             QPointF physical) {
    if (displays.isEmpty()) return primary;
    double best = -1;
    const Display* chosen = nullptr;
    for (const Display& d : displays) {
        const double score = scoreOf(d, logical, physical);
        if (score > best) {
            best = score;
            chosen = &d;
        }
    }
    return chosen ? *chosen : primary;
}

QByteArray ScreenRetriever::readJson() const {
    const char* buffer = m_api.screenStrBuf();
    return QByteArray(buffer, static_cast<int>(qstrnlen(buffer, 8192)));
}

QList<Display> ScreenRetriever::getAllDisplays() const {
    const char* failure = "Unable to get all displays.";
    if (!m_api.getAllDisplays || m_api.getAllDisplays() == 0) throw std::runtime_error(failure);
    const QByteArray text = readJson();
    if (text.isEmpty()) throw std::runtime_error(failure);
    QList<Display> result;
    try {
        Json value = Json::parse(text.toStdString());
        Json list = value.is_array() ? value : value.at("displays");
        if (list.is_array())
            for (const Json& item : list) result.append(displayFrom(item));
    } catch (const Json::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (result.isEmpty()) throw std::runtime_error(failure);
    return result;
}

Display ScreenRetriever::getPrimaryDisplay() const {
    if (!m_api.getPrimaryDisplay || m_api.getPrimaryDisplay() == 0)
        throw std::runtime_error("Unable to get primary display.");
    const QByteArray text = readJson();
    if (text.isEmpty()) throw std::runtime_error("Unable to get primary display.");
    return Display::fromJson(text);
}

QPointF ScreenRetriever::getCursorScreenPoint(double devicePixelRatio) const {
    if (!m_api.getCursorScreenPoint || m_api.getCursorScreenPoint(devicePixelRatio) == 0)
        throw std::runtime_error("Unable to get cursor screen point.");
    const double* b = m_api.screenRectBuf();
    return QPointF(b[0], b[1]);
}

QPointF ScreenRetriever::getCursorPhysicalPoint() const { return getCursorScreenPoint(1.0); }

WindowPositionCalculator WindowPositionCalculator::forScreens(const FlatApi& api,
                                                              std::function<double()> devicePixelRatio) {
    // The calculator is a value that outlives the caller's table (the views
    // manager keeps a copy), so it keeps its own copy of the function pointers.
    return WindowPositionCalculator([api, devicePixelRatio] {
        ScreenRetriever screens(api);
        const Display primary = screens.getPrimaryDisplay();
        const QList<Display> displays = screens.getAllDisplays();
        const QPointF physical = screens.getCursorPhysicalPoint();
        const QPointF logical = screens.getCursorScreenPoint(devicePixelRatio ? devicePixelRatio() : 1.0);
        return DisplayMatcher::pick(displays, primary, logical, physical);
    });
}

QPointF WindowPositionCalculator::calcWindowPosition(QSizeF size) const {
    const Display d = m_provider();
    const QPointF origin = d.visiblePosition.value_or(QPointF(0, 0));
    const QSizeF area = d.visibleSize.value_or(d.size);
    return QPointF(origin.x() + area.width() / 2 - size.width() / 2,
                   origin.y() + area.height() / 2 - size.height() / 2);
}

}  // namespace tessival

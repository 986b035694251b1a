/*
 * Collects named point series and turns them into one complete SVG document, returned as a string.
 * svg() goes over the data twice: the first pass finds the axis ranges, the second draws the paths
 * with the scale and tick steps derived from those ranges. Both passes send y values through
 * yOf(), so on a log chart the ranges, ticks and paths are all in powers of ten. Rendering changes
 * no member, so a series can be added after a call and the next call rescales to include it.
 */
#pragma once
// A small line chart written as SVG: one or more named series of (x, y) points as
// step lines, axes with round tick values, an optional log scale on y, and a legend.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class SvgPlot {
public:
    SvgPlot(std::string title, std::string xLabel, bool logY) : title_(std::move(title)), xLabel_(std::move(xLabel)), logY_(logY) {}

    // Points are joined in the order given, so they need to be sorted by x. The order of the calls
    // sets the colour and the legend row.
    void addSeries(std::string name, std::vector<std::pair<double, double>> points) {
        series_.push_back({std::move(name), std::move(points)});
    }

    std::string svg() const {
        // The plot area inside the picture.
        const double W = 900, H = 520, left = 90, right = 170, top = 50, bottom = 60;
        const double pw = W - left - right, ph = H - top - bottom;
        // These ranges stay when there is no finite point, so an empty chart still gets axes.
        double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        bool any = false;
        for (const auto& s : series_)
            for (const auto& [x, yRaw] : s.points) {
                const double y = yOf(yRaw);
                // One infinite value would stretch the scale until the other points had no usable
                // position.
                if (!std::isfinite(y)) continue;
                // The first usable point replaces the defaults; otherwise data from 20 to 30 would
                // be drawn on an axis starting at 0 for x as well.
                if (!any) {
                    x0 = x1 = x;
                    y0 = y1 = y;
                    any = true;
                }
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        // A linear axis includes zero: values from 40 to 70 start at 0, while a negative minimum
        // is kept.
        if (!logY_) y0 = std::min(0.0, y0);
        if (logY_) {
            // Whole decades: logarithms from 2.3 to 5.1 give an axis from 2 to 6.
            y0 = std::floor(y0);
            y1 = std::ceil(y1);
        }
        // A single point or a flat series has no extent, and px and py would divide by zero.
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        // Thirty days give a raw x step of 3.75, rounded up to 5. Log steps are whole numbers so
        // that each label is a whole power of ten.
        const double xStep = niceStep((x1 - x0) / 8), yStep = logY_ ? std::max(1.0, std::ceil((y1 - y0) / 8)) : niceStep((y1 - y0) / 6);
        // Raises the top to a full step: 0 to 70 has a step of 20 and ends at 80.
        if (!logY_) y1 = std::ceil(y1 / yStep) * yStep;
        auto px = [&](double x) { return left + (x - x0) / (x1 - x0) * pw; };
        // SVG y grows downwards, so y0 lands at 460 and y1 at 50.
        auto py = [&](double y) { return top + ph - (y - y0) / (y1 - y0) * ph; };

        std::ostringstream o;
        o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H << "\" viewBox=\"0 0 " << W << ' '
          << H << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
        o << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        o << "<text x=\"" << W / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\" font-weight=\"bold\">" << esc(title_)
          << "</text>\n";
        // Grid and ticks.
        for (double x = std::ceil(x0 / xStep) * xStep; x <= x1 + 1e-9; x += xStep) {
            o << "<line x1=\"" << px(x) << "\" y1=\"" << top << "\" x2=\"" << px(x) << "\" y2=\"" << top + ph
              << "\" stroke=\"#e4e4e4\"/>\n";
            o << "<text x=\"" << px(x) << "\" y=\"" << top + ph + 18 << "\" text-anchor=\"middle\">" << num(x) << "</text>\n";
        }
        // Starts on a multiple of the step to keep labels round. The small tolerance saves the top
        // tick when repeated addition lands just past it.
        for (double y = std::ceil(y0 / yStep) * yStep; y <= y1 + 1e-9; y += yStep) {
            o << "<line x1=\"" << left << "\" y1=\"" << py(y) << "\" x2=\"" << left + pw << "\" y2=\"" << py(y)
              << "\" stroke=\"#e4e4e4\"/>\n";
            o << "<text x=\"" << left - 8 << "\" y=\"" << py(y) + 4 << "\" text-anchor=\"end\">"
              << (logY_ ? "1e" + num(y) : num(y)) << "</text>\n";
        }
        o << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << pw << "\" height=\"" << ph
          << "\" fill=\"none\" stroke=\"#444\"/>\n";
        o << "<text x=\"" << left + pw / 2 << "\" y=\"" << H - 15 << "\" text-anchor=\"middle\">" << esc(xLabel_) << "</text>\n";
        static const char* colours[] = {"#d9480f", "#1971c2", "#2f9e44", "#9c36b5", "#e8590c"};
        for (size_t i = 0; i < series_.size(); ++i) {
            const auto& s = series_[i];
            const char* colour = colours[i % 5];
            std::ostringstream d;
            bool started = false;
            double lastY = 0;
            for (const auto& [x, yRaw] : s.points) {
                double y = yOf(yRaw);
                // A value that is not finite is drawn on the bottom edge, since "nan" or "inf"
                // would make the path data invalid.
                if (!std::isfinite(y)) y = y0;
                // Steps: the value holds until the next sample.
                if (!started) d << 'M' << px(x) << ',' << py(y);
                else d << " L" << px(x) << ',' << py(lastY) << " L" << px(x) << ',' << py(y);
                started = true;
                lastY = y;
            }
            o << "<path d=\"" << d.str() << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\"/>\n";
            const double ly = top + 20 + 22 * double(i);
            o << "<line x1=\"" << left + pw + 15 << "\" y1=\"" << ly << "\" x2=\"" << left + pw + 40 << "\" y2=\"" << ly
              << "\" stroke=\"" << colour << "\" stroke-width=\"3\"/>\n";
            o << "<text x=\"" << left + pw + 48 << "\" y=\"" << ly + 4 << "\">" << esc(s.name) << "</text>\n";
        }
        o << "</svg>\n";
        return o.str();
    }

private:
    struct Series {
        std::string name;
        std::vector<std::pair<double, double>> points;
    };
    // Zero and negative values have no logarithm; they are drawn at 0, the same height as a value
    // of 1.
    double yOf(double v) const {
        if (!logY_) return v;
        return v > 0 ? std::log10(v) : 0.0;
    }
    // Rounds up to 1, 2, 5 or 10 times a power of ten: 0.3 has p = 0.1 and becomes 0.5. The last
    // return covers rounding in log10 and pow that leaves raw just above 10 * p.
    static double niceStep(double raw) {
        if (raw <= 0) return 1;
        const double p = std::pow(10.0, std::floor(std::log10(raw)));
        for (double m : {1.0, 2.0, 5.0, 10.0})
            if (raw <= m * p) return m * p;
        return 10 * p;
    }
    static std::string num(double v) {
        char buf[32];
        if (std::fabs(v - std::round(v)) < 1e-6) std::snprintf(buf, sizeof buf, "%.0f", v);
        else std::snprintf(buf, sizeof buf, "%.1f", v);
        return buf;
    }
    // The results go only between tags, not into attributes, so quotes need no escape.
    static std::string esc(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else if (c == '&') out += "&amp;";
            else out += c;
        }
        return out;
    }
    std::string title_, xLabel_;
    bool logY_;
    std::vector<Series> series_;
};

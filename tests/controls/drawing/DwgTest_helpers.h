/*
 * Builds DXF text in memory, stores it in temporary files and answers modal forms without a user.
 * Calls on one Dxf append groups to its body and return the object, so entities chain; text()
 * wraps that body in sections, and writeFile gives back a path a test can load. While a
 * DialogScope lives, modal forms go to its AnswerRunner, which keeps their messages for
 * comparison.
 */
#pragma once
// Small DXF drawings written by the tests, a recorder of the library's drawing
// callbacks and a modal runner that answers the message dialogs.
#include "controls/drawing/DwgDraw.h"
#include "controls/runtime/FormRuntime.h"
#include "graphics/Opendwgd.h"

#include <QFile>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dwgtest {

// Group-stream writer.
class Dxf {
public:
    Dxf& g(int code, const std::string& v)
    {
        // A group is its code on one line and its value on the next: g(8, "0") appends "8\n0\n".
        body += std::to_string(code) + "\n" + v + "\n";
        return *this;
    }
    Dxf& g(int code, double v)
    {
        char buf[64];
        // Twelve significant digits without trailing zeros: 2.5 stays 2.5 and 0.0 becomes 0.
        std::snprintf(buf, sizeof buf, "%.12g", v);
        return g(code, std::string(buf));
    }
    // Passed to g, a long would become a double and be rounded past twelve digits.
    Dxf& gi(int code, long v) { return g(code, std::to_string(v)); }
    Dxf& ent(const std::string& type, const std::string& layer = "0", int color = 256)
    {
        g(0, type).g(8, layer);
        // In DXF 256 means colour by layer, as does a missing group 62, so the group is left out.
        if (color != 256)
            gi(62, color);
        return *this;
    }
    Dxf& line(double x1, double y1, double x2, double y2, const std::string& layer = "0", int color = 256)
    {
        return ent("LINE", layer, color).g(10, x1).g(20, y1).g(30, 0.0).g(11, x2).g(21, y2).g(31, 0.0);
    }
    Dxf& rect(double x1, double y1, double x2, double y2, const std::string& layer = "0", int color = 256)
    {
        return line(x1, y1, x2, y1, layer, color)
            .line(x2, y1, x2, y2, layer, color)
            .line(x2, y2, x1, y2, layer, color)
            .line(x1, y2, x1, y1, layer, color);
    }
    Dxf& solid(double x1, double y1, double x2, double y2, int color = 256)
    {
        // Corners 1, 2, 3, 4 as a solid lists them (1, 2, 4, 3 around).
        return ent("SOLID", "0", color).g(10, x1).g(20, y1).g(11, x2).g(21, y1).g(12, x1).g(22, y2).g(13, x2).g(23, y2);
    }
    // Each argument must be whole groups ending in a newline, because ENDSEC is joined straight
    // onto it. An empty argument drops its section, while ENTITIES is written even for an empty
    // body.
    std::string text(const std::string& header = "", const std::string& tables = "", const std::string& blocks = "") const
    {
        std::string s;
        if (!header.empty())
            s += "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
        if (!tables.empty())
            s += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
        if (!blocks.empty())
            s += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
        s += "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
        return s;
    }
    std::string body;
};

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(bytes);
    return path;
}

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const std::string& text)
{
    return writeFile(dir, name, QByteArray::fromStdString(text));
}

// Answers every modal form and records its message.
class AnswerRunner : public talvex::ModalRunner {
public:
    int Run(talvex::TForm& form) override
    {
        // A form without this label is recorded by its window title, so each run still adds one
        // message.
        auto* label = form.findChild<QLabel*>(QStringLiteral("Label_Message"));
        messages << (label ? label->text() : form.windowTitle());
        form.SetModalResult(answer);
        return answer;
    }
    QStringList messages;
    int answer = talvex::mrOk;
};

// Installs an answer runner for the scope of a test.
class DialogScope {
public:
    DialogScope() : runner(std::make_shared<AnswerRunner>())
    {
        // The replaced runner is kept for the destructor to put back, so nested scopes must end in
        // reverse order.
        previous = talvex::FormRuntime::SetModalRunner(runner);
    }
    ~DialogScope() { talvex::FormRuntime::SetModalRunner(previous); }
    std::shared_ptr<AnswerRunner> runner;
    std::shared_ptr<talvex::ModalRunner> previous;
};

} // namespace dwgtest

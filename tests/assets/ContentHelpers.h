/*
 * Gives the asset tests a directory that vanishes with its object, image bytes built in memory, a
 * polling wait and a wrapper around the fake service. ContentServer turns each call into a JSON
 * command for its FakeService, and put() sends file bytes as base64 text, so the encoders' output
 * goes straight into it. A test puts files, some behind a named gate, lets the code under test
 * download them, opens the gate and reads log() to learn which requests arrived and in what order.
 */
#pragma once
// Helpers shared by the asset tests: a temporary directory, uploads to the
// fake content server, PNG encoding and a bounded wait for worker threads.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "support/FakeService.h"

namespace qz::test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qz-assets.XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable,
        // null-terminated copy.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        // The trailing slash lets tests append a file name directly. If the directory could not be
        // made, path_ stays empty and the destructor removes nothing.
        if (mkdtemp(buf.data())) path_ = std::string(buf.data()) + "/";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Three bytes form 24 bits that are cut into four 6-bit indexes into t; one or two bytes left at
// the end are padded with '='. "hello" becomes "aGVsbG8=": "hel" gives "aGVs" and "lo" gives
// "bG8=".
inline std::string base64(const std::string& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // Without the casts, a byte from 0x80 up could be sign-extended, and v >> 18 would then
        // index past the table.
        unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        out += t[(v >> 6) & 63];
        out += t[v & 63];
    }
    if (i + 1 == in.size()) {
        unsigned v = (unsigned char)in[i] << 16;
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        out += t[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Straight-alpha RGBA pixels to PNG bytes.
inline std::string encodePng(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::string out;
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

inline std::string encodeJpeg(const std::vector<std::uint8_t>& rgb, int w, int h) {
    std::string out;
    // The encoder hands over its output in pieces, so the callback appends. Pixels are three bytes
    // each, in rows without padding.
    stbi_write_jpg_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }, &out, w, h, 3, rgb.data(), 95);
    return out;
}

inline std::string solidPng(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return encodePng(px, w, h);
}

// Waits until `done` holds, at most 15 s (a bound against hangs, not a
// timing check). Returns the last value of `done`.
inline bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        // Asks once more, so a condition met during the last sleep still counts.
        if (std::chrono::steady_clock::now() > deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The fake service with the content helpers of routes_content.py.
class ContentServer {
public:
    ContentServer() { svc_.control(R"({"op": "content-reset"})"); }
    FakeService& service() { return svc_; }
    bool running() const { return svc_.running(); }
    std::string url() const { return svc_.baseUrl(); }

    void put(const std::string& path, const std::string& bytes, const std::string& gate = {}, int delayMs = 0) {
        nlohmann::json c = {{"op", "content-put"}, {"path", path}, {"base64", base64(bytes)}, {"delayMs", delayMs}};
        if (!gate.empty()) c["gate"] = gate;
        svc_.control(c.dump());
    }
    void openGate(const std::string& name) {
        svc_.control(nlohmann::json{{"op", "content-gate"}, {"name", name}, {"open", true}}.dump());
    }
    void setValue(const std::string& key, const nlohmann::json& value) { svc_.setValue(key, value.dump()); }
    std::vector<std::string> log() {
        // With exceptions turned off, a reply that is not JSON parses to a value that is no
        // object, and the log comes back empty.
        auto j = nlohmann::json::parse(svc_.control(R"({"op": "content-log"})"), nullptr, false);
        std::vector<std::string> out;
        if (j.is_object() && j.contains("log"))
            for (const auto& s : j["log"]) out.push_back(s.get<std::string>());
        return out;
    }
    std::string control(const nlohmann::json& c) { return svc_.control(c.dump()); }

private:
    FakeService svc_;
};

} // namespace qz::test

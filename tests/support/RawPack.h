// Builds resource pack bytes field by field, independently of the writer, so tests can make
// exact packs and damaged ones.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zt_test {

struct RawItem {
    RawItem(std::string n, int32_t dir, std::string d) : name(std::move(n)), dirIndex(dir), data(std::move(d)) {}
    std::string name;
    int32_t dirIndex = 0;
    std::string data;
    int nameLength = -1;     // length byte; -1: the name's length
    std::optional<int64_t> size;     // default: data's length
    std::optional<int64_t> offset;   // default: where the data lands
};

struct RawPack {
    uint16_t sign = 101;
    uint8_t mode = 3;
    std::string password;
    std::string date = "12/14/26";   // what the writer puts there in the "C" locale
    std::string time = "14:30:05";
    std::vector<std::pair<std::string, std::string>> dirs;   // key, value
    std::vector<RawItem> items;
    std::optional<int64_t> countPos;   // default: right after the table
    std::optional<int64_t> count;      // default: the number of items

    std::string Bytes() const
    {
        auto u16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); };
        auto i32 = [](std::string& s, int64_t v) {
            uint32_t u = static_cast<uint32_t>(v);
            for (int i = 0; i < 4; ++i) s += char((u >> (8 * i)) & 0xFF);
        };
        auto shortStr = [](std::string& s, const std::string& text, size_t width, int len = -1) {
            s += char(len < 0 ? text.size() : size_t(len));
            std::string field = text.substr(0, width);
            field.resize(width, '\0');
            s += field;
        };
        std::string table;
        u16(table, uint32_t(dirs.size()));
        for (const auto& [k, v] : dirs) {
            u16(table, uint32_t(k.size()));
            table += k;
            u16(table, uint32_t(v.size()));
            table += v;
        }
        const int64_t cpos = 68 + int64_t(table.size());
        const int64_t dpos = cpos + 4 + 104 * int64_t(items.size());
        std::string header;
        u16(header, sign);
        header += char(mode);
        shortStr(header, date, 10);
        shortStr(header, password, 30);
        shortStr(header, time, 8);
        header += std::string(2, '\0');
        i32(header, 68);
        i32(header, countPos.value_or(cpos));
        i32(header, dpos);

        std::string records, data;
        i32(records, count.value_or(int64_t(items.size())));
        int number = 0;
        for (const auto& it : items) {
            shortStr(records, it.name, 84, it.nameLength);
            records += std::string(3, '\0');
            i32(records, it.dirIndex);
            i32(records, ++number);
            i32(records, it.size.value_or(int64_t(it.data.size())));
            i32(records, it.offset.value_or(dpos + int64_t(data.size())));
            data += it.data;
        }
        return header + table + records + data;
    }
};

} // namespace zt_test

#pragma once
#include <initializer_list>
#include <string>

#include "frame/text/GameText.h"

// The localised text of key with {0}, {1}, ... replaced by args in order.
inline std::string nlFormat(const std::string& key, std::initializer_list<std::string> args) {
    std::string t = GameText::getText(key);
    int i = 0;
    for (const std::string& a : args) {
        std::string mark = "{";
        mark += std::to_string(i++);
        mark += '}';
        for (size_t p = t.find(mark); p != std::string::npos; p = t.find(mark, p + a.size())) t.replace(p, mark.size(), a);
    }
    return t;
}

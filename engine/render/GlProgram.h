#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr {

// A linked pair of shaders. The bodies are written once for both GL 3.3 core and GL ES
// 3.0; the version line (and ES's float precision) is put in front here.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False with the compiler's or linker's log in `problem`.
    bool build(std::string_view vertexBody, std::string_view fragmentBody, bool gles, std::string& problem);
    bool valid() const { return id_ != 0; }
    void use() const;
    // The location of a uniform, asked of the driver once per name and kept: the draw loops
    // set a handful of uniforms per object every frame.
    int uniform(const char* name) const;

private:
    unsigned id_ = 0;
    mutable std::vector<std::pair<std::string, int>> locations_;
};

} // namespace wr

/*
 * Turns shader text into a linked GL program and remembers where its uniforms live. A build
 * compiles the vertex stage, then the fragment stage, then links them, and the object takes over
 * the new program once the link has succeeded. The remembered locations are valid for one linked
 * program, so they are dropped or moved together with its id.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <utility>

namespace wr {

namespace {

// Gives 0 on failure, with the stage's name and the driver's log in `problem`; the failed shader
// is already deleted, so the caller has nothing to free. On success `problem` is left as it was.
GLuint compile(GLenum stage, const std::string& source, std::string& problem) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    problem = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), locations_(std::move(other.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        // The source is left with id 0, so its destructor does not delete the program that now
        // belongs here.
        id_ = std::exchange(other.id_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view vertexBody, std::string_view fragmentBody, bool gles, std::string& problem) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertexBody), problem);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), problem);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked for deletion and keeps its source and compiled
    // form for as long as the program lives; the linked program needs neither.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        problem = std::string("link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    // The old program goes after the link check, so a failed rebuild keeps the earlier program and
    // its locations usable.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    locations_.clear();
    return true;
}

void GlProgram::use() const { glUseProgram(id_); }

int GlProgram::uniform(const char* name) const {
    for (const auto& [known, location] : locations_)
        if (known == name) return location;
    // A name the program lacks gives -1, which is kept like a real location; GL ignores a
    // glUniform call on -1, so callers may set uniforms that a variant does not have.
    const int location = glGetUniformLocation(id_, name);
    locations_.emplace_back(name, location);
    return location;
}

} // namespace wr

/*
 * Compiles a vertex and a fragment shader, links them into a program and looks up its uniforms by
 * name. Build puts the version prefix and the defines ahead of each source, so one text yields
 * many variants. A failure at any stage frees what was made, writes the log through error, which
 * must not be null, and keeps the previous program usable.
 */
#include "engine/render/gl/gl_shader.h"

#include <vector>

namespace mr {
namespace {

// Returns 0 on failure. The log buffer holds at least one zeroed char, so an empty driver log
// still reads as a valid string.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlShader::~GlShader() {
  if (program) glDeleteProgram(program);
}

std::string GlShader::Prefix(bool gles, bool fragment) {
  if (!gles) return "#version 330 core\n";
  std::string prefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  // GLSL ES gives sampler2DShadow no default precision, so a fragment shader declaring one would
  // not compile without this.
  if (fragment) prefix += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
  return prefix;
}

bool GlShader::Build(bool gles, const std::string& defines, const char* vertexSource, const char* fragmentSource,
                     std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, Prefix(gles, false) + defines + vertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, Prefix(gles, true) + defines + fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
    *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  // The swap waits for a successful link. Cached locations belong to the old program, so they are
  // dropped with it.
  if (program) glDeleteProgram(program);
  program = p;
  uniforms.clear();
  return true;
}

// A missing name is cached as -1 too, which the glUniform calls silently ignore, so variants that
// lack a uniform need no special case.
GLint GlShader::Uniform(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint location = glGetUniformLocation(program, name);
  uniforms.emplace(name, location);
  return location;
}

}  // namespace mr

// A linked GL program built from one shader source for both desktop GL 3.3 core and GL ES 3.0:
// a small prefix picks "#version 330 core" or "#version 300 es" with default precisions, then
// the variant's #defines. Private to the GL backend.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"

namespace mr {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  /// Compiles and links; on failure returns false with the compiler's log in error.
  bool Build(bool gles, const std::string& defines, const char* vertexSource, const char* fragmentSource,
             std::string* error);
  GLuint Id() const { return program; }
  void Use() const { glUseProgram(program); }
  /// The location of a uniform (cached); -1 when the program has none of that name.
  GLint Uniform(const char* name);

  /// The text that starts every shader of the context.
  static std::string Prefix(bool gles, bool fragment);

 private:
  GLuint program = 0;
  std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace mr

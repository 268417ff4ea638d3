// The floor under a rendered ride's memory: what the platform alone costs a process that opens an SDL
// window with a GL ES 3 context (depth buffer) at 1280x720, compiles one shader pair, draws one
// triangle a frame and (audio=1) opens an OpenAL context, as the game does on a device that plays.
// bench/peer_compare.sh builds it with cc and runs it beside ours and X-Moto on the same display and
// driver, so the share of a ride's peak that is the driver's and the libraries' can be told from ours.
//
//   memory_floor [frames=300] [audio=1]
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <AL/al.h>
#include <AL/alc.h>
#include <stdio.h>
#include <stdlib.h>
static GLuint sh(GLenum t, const char *s) { GLuint h = glCreateShader(t); glShaderSource(h, 1, &s, 0); glCompileShader(h); return h; }
int main(int argc, char **argv) {
  int frames = argc > 1 ? atoi(argv[1]) : 300, audio = argc > 2 ? atoi(argv[2]) : 1;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window *w = SDL_CreateWindow("floor", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
  SDL_GLContext c = SDL_GL_CreateContext(w);
  ALCdevice *d = 0; ALCcontext *ac = 0;
  if (audio) { d = alcOpenDevice(0); ac = d ? alcCreateContext(d, 0) : 0; if (ac) alcMakeContextCurrent(ac); }
  GLuint p = glCreateProgram();
  glAttachShader(p, sh(GL_VERTEX_SHADER, "#version 300 es\nin vec2 a; void main(){gl_Position=vec4(a,0,1);}"));
  glAttachShader(p, sh(GL_FRAGMENT_SHADER, "#version 300 es\nprecision mediump float; out vec4 o; void main(){o=vec4(1,0.5,0,1);}"));
  glBindAttribLocation(p, 0, "a"); glLinkProgram(p); glUseProgram(p);
  float v[] = {-1,-1, 1,-1, 0,1}; GLuint b; glGenBuffers(1,&b); glBindBuffer(GL_ARRAY_BUFFER,b);
  glBufferData(GL_ARRAY_BUFFER,sizeof v,v,GL_STATIC_DRAW); glEnableVertexAttribArray(0); glVertexAttribPointer(0,2,GL_FLOAT,0,0,0);
  glEnable(GL_DEPTH_TEST);
  for (int i = 0; i < frames; ++i) { SDL_Event e; while (SDL_PollEvent(&e)) {} glClearColor(0.3f,0.5f,0.9f,1); glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT); glDrawArrays(GL_TRIANGLES,0,3); SDL_GL_SwapWindow(w); }
  if (ac) { alcMakeContextCurrent(0); alcDestroyContext(ac); alcCloseDevice(d); }
  SDL_GL_DeleteContext(c); SDL_DestroyWindow(w); SDL_Quit(); return 0;
}

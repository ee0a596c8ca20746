// The floors for start-up and memory: the demo's window (same size and buffers) opened with
// freeglut alone, showing frames until it exits. After its first swapped frame it writes a
// newline to standard output, as the demo's probe does, then shows the given number of frames
// more, as the demo's probe does too, so that peak memory covers steady running on both sides.
//
//   bare-first-frame clear FRAMES_AFTER_FIRST   every frame is only cleared
//   bare-first-frame draw FRAMES_AFTER_FIRST    every frame also gets one of each kind of thing
//                                                the demo draws: a filled triangle, a line and a
//                                                bitmap character
//
// The drawing one is the fair floor for any program that draws at all: the software renderer
// builds its shaders, and pages in its compiler, on the first thing a process draws.

#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool drawSomething = false;
int framesAfterFirst = 0;
int framesShown = 0;

void drawOneOfEach() {
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.1f, 0.0f);
    glVertex2f(0.0f, 0.1f);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.4f);
    glEnd();
    glRasterPos2f(-0.9f, 0.9f);
    glutBitmapCharacter(GLUT_BITMAP_8_BY_13, 'A');
}

void display() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawSomething) drawOneOfEach();
    glutSwapBuffers();
    ++framesShown;
    if (framesShown == 1 && write(STDOUT_FILENO, "\n", 1) != 1) std::exit(1);
    if (framesShown > framesAfterFirst) std::exit(0);
    glutPostRedisplay();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "clear") != 0 && std::strcmp(argv[1], "draw") != 0)) {
        std::fprintf(stderr, "usage: %s clear|draw FRAMES_AFTER_FIRST\n", argv[0]);
        return 2;
    }
    drawSomething = std::strcmp(argv[1], "draw") == 0;
    framesAfterFirst = std::atoi(argv[2]);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_ALPHA);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("");
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}

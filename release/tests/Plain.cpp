// A program with no resources at all: the test's case of an executable without version
// information or manifest.
int main() {
    return 0;
}

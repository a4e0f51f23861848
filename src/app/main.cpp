#include "app/App.h"

int main(int argc, char** argv) {
    return tv::runApp(argc, argv);
}

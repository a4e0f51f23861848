// #include <box2d/box2d.h> in a comment is no include
  #  include <box2d/box2d.h>

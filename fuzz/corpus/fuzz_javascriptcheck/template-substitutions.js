function T(tag) {
  var s = `a${ /(((a)+)+)+/ }b${ tag`c${ `d${1}` }` }`;
  return s;
}

function Replacer()
{
  });
  function Function(a, b) { return function () {}; }
  (function () {
}
//**Phrase code**
function Hello()
{
DumpText("[ENTERING] Hello" );

  AddPrompt("Welcome"); // }
  var r = /^(a|(b[)}]))+$/i;
  return r.test("ab") ? "}" : `${1}`;
}

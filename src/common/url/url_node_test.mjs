// The URL parser beside node's URL over a table of hosts: both must parse to the same href or
// both must refuse. VORN_PRINT_URLS: the program that prints the native parser's answers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

const HOSTS = [
  // ASCII, case and dots
  'example.org', 'EXAMPLE.org', 'Ex%41mple.ORG', 'example.org.', 'example.org..', '.example.org', 'a..b', '.', '..',
  'a_b.example', 'under_score', '-leading.example', 'trailing-.example', 'ab--cd.example', 'a.-b-.c',
  // unicode, mapped and case-folded
  'bücher.example', 'BÜCHER.example', 'faß.de', 'ΣΟΦΟΣ.gr', 'straße', 'ＥＸＡＭＰＬＥ．ｏｒｇ', 'example。org', 'example｡org',
  '日本語.jp', '例え.テスト', 'ö', 'a\u00adb.example', '\u00ad', 'x\ufe0fy.example', 'a\u2024b',
  // punycode
  'xn--bcher-kva.example', 'XN--BCHER-KVA.example', 'xn--a.com', 'xn--', 'xn--.example', 'xn--zca.example',
  'xn--ls8h', 'xn--abc-', 'xn---', 'xn--bcher-kva', 'xn--a-ecp.ru', 'xn--nxasmq6b', 'xn--ab', 'xn--0.example',
  // percent-encoded
  '%62%C3%BCcher.example', '%E2%80%8D', 'a%E2%80%8Db.com', 'a%C0%AFb', 'a%ffb', 'ex%2Fmple', 'a%20b', 'a%25b', '%30x7f.1',
  // joiners (ContextJ)
  'a\u200db.com', 'a\u200cb.com', '\u0915\u094d\u200d\u0937', '\u0915\u094d\u200c\u0937', 'a\u200d', '\u200cx',
  // bidi
  'ابج.example', 'a.ابج', 'ابجa', 'ابج1', '1ابج', 'a\u05d0', '\u05d0\u05d1.com', '\u05d0-\u05d1', '\u0661\u0031',
  // IPv4 forms
  '127.0.0.1', '127.1', '0x7f.1', '0x7F.0.0.1', '2130706433', '017700000001', '127.0.0.1.', '1.2.3.4.5', '1.2.3.256',
  '256.0.0.1', '0x100000000', '4294967295', '4294967296', '08', '0x', '1.2.3.09', 'foo.09', 'foo.0x4', '１２７.０.０.１',
  '0..1', '1.2.3.4..',
  // IPv6 forms
  '[::1]', '[::]', '[0:0:0:0:0:0:0:1]', '[1:0:0:2::3:0]', '[::ffff:192.168.0.1]', '[0:0:0:0:0:0:13.1.68.3]',
  '[1::2::3]', '[1:2:3:4:5:6:7:8:9]', '[::1', '[fe80::1%25eth0]', '[::127.0.0.1.]', '[FFFF::]', '[1:2:3:4:5:6:7::]',
  // invalid labels and code points
  'a b', 'a<b', 'a^b', 'a|b', 'a%00b', 'a\u0000b', '\ufffd', 'a\u2028b', 'ab\u0080', '\u{e0001}x', 'x\u{10ffff}',
  // lengths past DNS limits, and names whose ASCII form is far longer than their UTF-8
  'ü'.repeat(70), `${'a'.repeat(64)}.ü`, Array(40).fill('ü').join('.'), Array(200).fill('日本').join('.'), '\u3002', '\uff0e\uff0e',
  '\u2163', 'a\u034fb', '\u0341', 'a\u0300', '\u0300a', '\u{1f600}', '☃.net', 'a\u3002', 'ß', '\u03c2',
];

// Each host in an http URL; a few other places of a host too.
const INPUTS = [
  ...HOSTS.map((host) => `http://${host}/`),
  'https://user:pw@bücher.example:8080/path?q#f',
  'ws://a\u200db.com/',
  'http://xn--a.com./',
];

// Where node 20's bundled IDNA is known to miss a rule of UTS #46, the Standard's answer stands.
const NODE_FAULTS = new Map([
  // An ACE label whose Punycode decodes to ASCII only is an error.
  ['http://xn--abc-/', { failure: true }],
  // Bidi rule 1: a label of a Bidi domain name starts with L, R or AL, not with a digit (EN).
  ['http://1\u0627\u0628\u062c/', { failure: true }],
  // Bidi rule 5: an LTR label holds no right-to-left letter.
  ['http://a\u05d0/', { failure: true }],
]);

function nodeAnswer(input) {
  if (NODE_FAULTS.has(input)) return NODE_FAULTS.get(input);
  try {
    return { href: new URL(input).href };
  } catch {
    return { failure: true };
  }
}

test('the native URL parser agrees with node on every host in the table', () => {
  const out = execFileSync(process.env.VORN_PRINT_URLS, {
    input: INPUTS.map((input) => JSON.stringify(input)).join('\n') + '\n',
    encoding: 'utf8',
  });
  const answers = out.trimEnd().split('\n').map((line) => JSON.parse(line));
  assert.equal(answers.length, INPUTS.length);
  const disagreements = [];
  INPUTS.forEach((input, i) => {
    const native = answers[i].href !== undefined ? { href: answers[i].href } : { failure: true };
    const expected = nodeAnswer(input);
    if (JSON.stringify(native) !== JSON.stringify(expected))
      disagreements.push({ input, native: answers[i], node: expected });
  });
  assert.deepEqual(disagreements, []);
});

test('the two hosts the old IDNA let through are refused', () => {
  const out = execFileSync(process.env.VORN_PRINT_URLS, {
    input: ['http://a\u200db.com/', 'http://xn--a.com/'].map((s) => JSON.stringify(s)).join('\n') + '\n',
    encoding: 'utf8',
  });
  for (const line of out.trimEnd().split('\n')) assert.ok(JSON.parse(line).failure, line);
});

// The forum login dialog and the header menu speak Chinese in every language, as the forum does.

export const loginTexts = {
  title: '用户登录',
  subtitle: '使用 SteamID64 和安全码登录',
  close: '关闭',
  steamIdLabel: 'SteamID64',
  steamIdPlaceholder: '输入您的 SteamID64',
  codeLabel: '安全码',
  codePlaceholder: '输入您的安全码',
  remember: '记住登录信息',
  rememberNote: '使用设备绑定加密存储，下次启动自动登录',
  getCode: '点击这里获取 SteamID64 和安全码',
  submitting: '登录中...',
  submit: '登录',
  footer: '安全登录 · AES-256加密 · 设备绑定保护',
  logout: '注销',
  login: '登录',
} as const;

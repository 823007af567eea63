import './index.css';
import { installDesktopInputGuards } from './app/desktop-input-guards';
import { mountApp } from './app/mount-app';

installDesktopInputGuards();
mountApp();
